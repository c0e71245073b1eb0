#include "ui/lang/program_locale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/lang/language.h"

namespace orvanto::ui {

namespace {

// Qt's translation file of a language; none for English.
QString QtTranslationName(int language) {
  switch (language) {
    case lang::kTraditionalChinese:
      return QStringLiteral("qtbase_zh_TW");
    case lang::kSimplifiedChinese:
      return QStringLiteral("qtbase_zh_CN");
    default:
      return {};
  }
}

QTranslator* InstalledTranslator = nullptr;

}  // namespace

QFont ProgramFont(int language) {
  // Noto Sans CJK holds Latin and Chinese glyphs in one face, so a Chinese
  // text never falls back to a wider font; the Traditional variant draws the
  // characters as Taiwan writes them.
  QFont font(language == lang::kTraditionalChinese ? QStringLiteral("Noto Sans CJK TC")
                                                   : QStringLiteral("Noto Sans CJK SC"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

void ApplyProgramLocale(int language) {
  QApplication::setFont(ProgramFont(language));
  if (InstalledTranslator != nullptr) {
    QCoreApplication::removeTranslator(InstalledTranslator);
    delete InstalledTranslator;
    InstalledTranslator = nullptr;
  }
  const QString name = QtTranslationName(language);
  if (name.isEmpty()) return;
  auto* translator = new QTranslator(qApp);
  if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    InstalledTranslator = translator;
  } else {
    delete translator;
  }
}

}  // namespace orvanto::ui
