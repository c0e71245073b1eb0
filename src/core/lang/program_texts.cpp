/*
 * Holds the program's own messages and short status words in three languages, apart from the
 * loadable language tables, and finds them by ProgramText. CameraFaultTextsOf maps a camera
 * failure code to a long message and a short label. CameraFaultMessage looks up the long message
 * and fills its placeholders: first %2 with the reason, then %1 with the camera name. The texts
 * keep %1 and %2 as written until a caller fills them.
 */
#include "core/lang/program_texts.h"

#include <array>

#include "core/base/text.h"

namespace orvanto::lang {

namespace {

// One program text: its id and its wording for the language numbers 1, 2 and 3.
struct Entry {
  // The lookup stops at the first entry with this id, so a later duplicate is never reached.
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
  Entry{ProgramText::kCameraBusy,
        "攝影機 %1 正被其他程式使用。",
        "摄像头 %1 正被其他程序使用。",
        "The camera %1 is in use by another program."},
  Entry{ProgramText::kCameraBusyShort, "攝影機使用中", "摄像头使用中", "Camera in use"},
  Entry{ProgramText::kCameraNoPermission,
        "無權開啟攝影機 %1：請將使用者加入 video 群組（sudo usermod -aG video $USER），再重新登入。",
        "无权打开摄像头 %1：请将用户加入 video 组（sudo usermod -aG video $USER），再重新登录。",
        "The camera %1 may not be opened: add the user to the group \"video\" (sudo usermod -aG video $USER) and log in again."},
  Entry{ProgramText::kCameraNoPermissionShort, "無權開啟", "无权打开", "No permission"},
  Entry{ProgramText::kCameraNoBandwidth,
        "攝影機 %1 的 USB 頻寬不足：請接到另一個 USB 控制器的埠，或選較小的解析度。",
        "摄像头 %1 的 USB 带宽不足：请接到另一个 USB 控制器的端口，或选较小的分辨率。",
        "Not enough USB bandwidth for the camera %1: connect it to a port of another USB controller or choose a smaller size."},
  Entry{ProgramText::kCameraNoBandwidthShort, "USB 頻寬不足", "USB 带宽不足", "USB bandwidth low"},
  Entry{ProgramText::kCameraNoFormat,
        "攝影機 %1 沒有 %2 的格式。",
        "摄像头 %1 没有 %2 的格式。",
        "The camera %1 has no format of %2."},
  Entry{ProgramText::kCameraNoFormatShort, "無此解析度", "无此分辨率", "No such size"},
  Entry{ProgramText::kCameraLost,
        "攝影機 %1 已斷線。",
        "摄像头 %1 已断开。",
        "The camera %1 is gone."},
  Entry{ProgramText::kCameraLostShort, "攝影機已斷線", "摄像头已断开", "Camera lost"},
  Entry{ProgramText::kCameraStalled,
        "攝影機 %1 已 2 秒沒有畫面。",
        "摄像头 %1 已 2 秒没有画面。",
        "The camera %1 has sent no picture for 2 seconds."},
  Entry{ProgramText::kCameraStalledShort, "2 秒無畫面", "2 秒无画面", "No picture for 2 s"},
  Entry{ProgramText::kCameraNotAnswering,
        "攝影機 %1 沒有回應。",
        "摄像头 %1 没有响应。",
        "The camera %1 does not answer."},
  Entry{ProgramText::kCameraNotAnsweringShort, "攝影機無回應", "摄像头无响应", "No answer"},
  Entry{ProgramText::kCameraNotStarted,
        "攝影機 %1 無法啟動：%2",
        "摄像头 %1 无法启动：%2",
        "The camera %1 cannot be started: %2"},
  Entry{ProgramText::kCameraNotStartedShort, "攝影機無法啟動", "摄像头无法启动", "Camera failed"},
  Entry{ProgramText::kCameraGone,
        "攝影機 %1 已斷線。重新插上後會自動恢復。",
        "摄像头 %1 已断开。重新插上后会自动恢复。",
        "The camera %1 is gone. Plug it in again: it comes back by itself."},
  Entry{ProgramText::kResultsItem, "檢測結果(&R)...", "检测结果(&R)...", "Results (&R)..."},
  Entry{ProgramText::kResetCountersItem, "計數歸零(&Z)", "计数归零(&Z)", "Reset Counters (&Z)"},
  Entry{ProgramText::kResultsCaption, " 檢測結果", " 检测结果", " Results"},
  Entry{ProgramText::kPaneHeading, "畫面 %1", "画面 %1", "Pane %1"},
  Entry{ProgramText::kPassesLabel, "檢測次數", "检测次数", "Passes"},
  Entry{ProgramText::kOkLabel, "OK", "OK", "OK"},
  Entry{ProgramText::kNgLabel, "NG", "NG", "NG"},
  Entry{ProgramText::kNgRateLabel, "NG 比率", "NG 比率", "NG rate"},
  Entry{ProgramText::kNgEventsLabel, "NG 事件", "NG 事件", "NG events"},
  Entry{ProgramText::kMedianPassLabel, "檢測時間中位數", "检测时间中位数", "Median pass time"},
  Entry{ProgramText::kWorstPassLabel, "最長檢測時間", "最长检测时间", "Longest pass time"},
  Entry{ProgramText::kSinceLastNgLabel, "距上次 NG", "距上次 NG", "Since the last NG"},
  Entry{ProgramText::kTrendTitle, "每分鐘 NG 比率 (%)", "每分钟 NG 比率 (%)", "NG rate per minute (%)"},
  Entry{ProgramText::kLatestNgPictures, "最近的 NG 影像", "最近的 NG 图像", "Latest NG pictures"},
  Entry{ProgramText::kLogStopped,
        "NG 影像停止儲存：%1",
        "NG 图像停止保存：%1",
        "NG pictures are no longer saved: %1"},
  Entry{ProgramText::kJournalFailed,
        "無法寫入檢測紀錄：%1",
        "无法写入检测记录：%1",
        "The journal cannot be written: %1"},
  Entry{ProgramText::kBrokerDown,
        "無法連線訊息伺服器 %1：%2",
        "无法连接消息服务器 %1：%2",
        "The message broker %1 cannot be reached: %2"},
  Entry{ProgramText::kBrokerUp, "已連線訊息伺服器 %1", "已连接消息服务器 %1", "Connected to the message broker %1"},
  Entry{ProgramText::kRepeatTooLargeShort, "重複圖形過多", "重复图形过多", "Too many copies"},
  Entry{ProgramText::kLogStoppedShort, "NG 影像停存", "NG 图像停存", "NG log stopped"},
  Entry{ProgramText::kJournalFailedShort, "紀錄無法寫入", "记录无法写入", "Journal not written"},
  Entry{ProgramText::kBrokerDownShort, "訊息伺服器斷線", "消息服务器断开", "Broker unreachable"},
  Entry{ProgramText::kBrokerUpShort, "訊息伺服器連線", "消息服务器连线", "Broker connected"},
};
// clang-format on

}  // namespace

// A linear scan in table order. Language 1 picks cht and 2 picks chs. Any other number, including
// 0 and numbers outside 1 to 3, gets English, like the English fallback of the language tables.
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
  // This is reached only for an id without an entry. The empty view gives ReplaceAll nothing to
  // fill, so the caller gets an empty message.
  return {};
}

// Each listed camera code has its own message and short label. Every other code, Ok included,
// falls to the "cannot be started" pair.
CameraFaultTexts CameraFaultTextsOf(StatusCode code) {
  switch (code) {
    case StatusCode::DeviceBusy:
      return {ProgramText::kCameraBusy, ProgramText::kCameraBusyShort};
    case StatusCode::PermissionDenied:
      return {ProgramText::kCameraNoPermission, ProgramText::kCameraNoPermissionShort};
    case StatusCode::NoBandwidth:
      return {ProgramText::kCameraNoBandwidth, ProgramText::kCameraNoBandwidthShort};
    case StatusCode::FormatNotOffered:
      return {ProgramText::kCameraNoFormat, ProgramText::kCameraNoFormatShort};
    case StatusCode::DeviceLost:
      return {ProgramText::kCameraLost, ProgramText::kCameraLostShort};
    case StatusCode::DeviceStalled:
      return {ProgramText::kCameraStalled, ProgramText::kCameraStalledShort};
    case StatusCode::DeviceNotAnswering:
      return {ProgramText::kCameraNotAnswering, ProgramText::kCameraNotAnsweringShort};
    default:
      // This default message has a %2, so an unforeseen reason is still shown. Messages without
      // %2, such as the busy, lost, stalled or no-answer ones, drop the detail.
      return {ProgramText::kCameraNotStarted, ProgramText::kCameraNotStartedShort};
  }
}

std::string CameraFaultMessage(const Status& why, std::string_view name, int language) {
  // Only the long message id of the pair is used here; the short label is not looked at.
  std::string text(ProgramTextOf(CameraFaultTextsOf(why.code()).message, language));
  // The size of a missing format is the whole detail; other reasons go in
  // as the plain description.
  const std::string detail =
      why.code() == StatusCode::FormatNotOffered ? why.detail() : why.Describe();
  // Example: FormatNotOffered with detail "640x480", camera "cam0" and language 3 gives "The
  // camera cam0 has no format of 640x480."
  text = ReplaceAll(text, "%2", detail);
  // The name goes in last, so a "%2" inside the name is kept as written.
  return ReplaceAll(text, "%1", name);
}

}  // namespace orvanto::lang
