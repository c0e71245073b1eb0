#include "core/lang/program_texts.h"

#include <array>

namespace orvanto::lang {

namespace {

struct Entry {
  ProgramText id;
  std::string_view cht, chs, eng;
};

// clang-format off
constexpr std::array kTexts = {
  Entry{ProgramText::kProgramFolderUnusable,
        "Orvanto 無法準備程式資料夾 %1（%2）。程式需要在該處寫入 Set 與 Language 資料夾。",
        "Orvanto 无法准备程序文件夹 %1（%2）。程序需要在该处写入 Set 与 Language 文件夹。",
        "Orvanto cannot prepare its program folder %1 (%2). It needs to write the folders Set and Language there."},
  Entry{ProgramText::kSetUnreadable,
        "無法讀取專案檔（%1）。程式以預設值啟動。",
        "无法读取项目文件（%1）。程序以默认值启动。",
        "Orvanto cannot read the project file (%1). It starts with the default settings."},
  Entry{ProgramText::kSetKeptUnreadable,
        "專案檔 %1 在啟動時無法讀取，為免覆蓋，現不儲存。",
        "项目文件 %1 在启动时无法读取，为免覆盖，现不保存。",
        "The project file %1 could not be read at start; it is not overwritten."},
  Entry{ProgramText::kLanguageFileUnusable,
        "無法使用語言檔：%1",
        "无法使用语言文件：%1",
        "Cannot use the language file: %1"},
  Entry{ProgramText::kSetNotSaved,
        "無法儲存專案：%1",
        "无法保存项目：%1",
        "Cannot save the project: %1"},
  Entry{ProgramText::kPictureNotWritten,
        "無法寫入圖片 %1：%2",
        "无法写入图片 %1：%2",
        "Cannot write the picture %1: %2"},
  Entry{ProgramText::kRepeatTooLarge,
        "重複圖形共 %1 個，超過上限 %2，此框不檢查。",
        "重复图形共 %1 个，超过上限 %2，此框不检查。",
        "A repeat pattern of %1 copies is more than %2; the frame is not inspected."},
  Entry{ProgramText::kPicturesSkipped,
        "略過 %1 張無法讀取的圖片",
        "跳过 %1 张无法读取的图片",
        "%1 pictures unreadable"},
  Entry{ProgramText::kLineFileUnreadable,
        "無法完整讀取線條檔 %1（%2）。已讀取的圖形保留。",
        "无法完整读取线条文件 %1（%2）。已读取的图形保留。",
        "Cannot read all of the line file %1 (%2). The shapes read before the damage are kept."},
  Entry{ProgramText::kLineFileNotSaved,
        "無法儲存線條檔 %1：%2",
        "无法保存线条文件 %1：%2",
        "Cannot save the line file %1: %2"},
};
// clang-format on

}  // namespace

std::string_view ProgramTextOf(ProgramText text, int language) {
  for (const Entry& e : kTexts) {
    if (e.id != text) continue;
    switch (language) {
      case 1:
        return e.cht;
      case 2:
        return e.chs;
      default:
        return e.eng;
    }
  }
  return {};
}

}  // namespace orvanto::lang
