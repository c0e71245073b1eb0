// Saving under a new name, choosing, loading and deleting sets through the
// pane menus, checked in the files of the Set folder.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/base/ini_file.h"
#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/sets/change_set_form.h"

using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::TChangeSetForm;
using orvanto::ui::TMainForm;

namespace {

// Types `name` into the name dialog of "Save New..." and presses OK.
void SaveNew(TMainForm& m, const QString& name) {
  // HandleModal runs the second lambda to trigger the menu item and the first on the modal widget
  // whose object name is "InputDialog". The bool it returns says whether that dialog appeared.
  // QVERIFY returns only from this helper, so the calling test goes on after a failure, though the
  // failure is still recorded.
  QVERIFY(ProgramFixture::HandleModal(
      QStringLiteral("InputDialog"),
      [&](QWidget* dialog) {
        // The edit and the OK button are looked up by their object names, "Edit" and "Btn_Ok", so
        // the dialog has to keep those names for this helper to reach them.
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(name);
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
      },
      [&] { Item(m, "Menu_SaveNewSet1")->trigger(); }));
}

// Opens the chooser, lets `act` work on it and closes it with OK or Cancel.
void Choose(TMainForm& m, const std::function<void(TChangeSetForm*)>& act, bool ok) {
  // Same pattern as SaveNew, with the chooser opened from the lower pane's menu item,
  // Menu_LoadSet2, and recognised by the object name "ChangeSetForm".
  QVERIFY(ProgramFixture::HandleModal(
      QStringLiteral("ChangeSetForm"),
      [&](QWidget* dialog) {
        // The widget found under that name is cast without a check, so it must be a
        // TChangeSetForm.
        auto* form = static_cast<TChangeSetForm*>(dialog);
        // `act` runs before OK or Cancel is clicked, so its checks and clicks see the list while
        // the chooser is still open.
        act(form);
        (ok ? form->Btn_Ok : form->Btn_Cancel)->click();
      },
      [&] { Item(m, "Menu_LoadSet2")->trigger(); }));
}

// Opens the file anew on each call, so the value is what reached the disk, not what the running
// program holds in memory. "(none)" is the fallback for a missing section or key, and no expected
// value in these tests equals it.
std::string Key(const QString& file, const char* section, const char* key) {
  orvanto::TMemIniFile ini;
  ini.Open(file.toStdString());
  return ini.ReadString(section, key, "(none)");
}

// The chooser's lines as shown.
QStringList Lines(TChangeSetForm* form) {
  // The texts are taken in row order and include the group line at row 0, so indexes here match
  // SetList rows.
  QStringList out;
  for (int i = 0; i < form->SetList->count(); ++i) out << form->SetList->item(i)->text();
  return out;
}

}  // namespace

// Each slot builds its own ProgramFixture, so every test starts from the set files it writes
// itself.
class SetCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // The Mirror change marks the set modified, and "Save New..." writes it under the new name. The
  // default set's file then records that name, so a later start opens it.
  void savingUnderANewNameMakesItTheSelectedSet() {
    ProgramFixture f;
    // The starting set names no SelectedSetFile, so the program starts on the default set.
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    // This is the change that shows up below as Mirror=1 in the [CCD1] section of the new file.
    Item(m, "Menu_Mirror1")->trigger();
    SaveNew(m, QStringLiteral("Line A"));
    // All three files appear under the new name, .d1 and .d2 included, although no shape was
    // drawn.
    for (const char* ext : {".ini", ".d1", ".d2"})
      QVERIFY(QFile::exists(f.file(QStringLiteral("Set/Line A") + QLatin1String(ext))));
    const QString ini = f.file(QStringLiteral("Set/Line A.ini"));
    QCOMPARE(Key(ini, "Set", "SelectedSetFile"), std::string("Line A"));
    QCOMPARE(Key(ini, "CCD1", "Mirror"), std::string("1"));
    // The default set's file also points at the new set; the restart below depends on this.
    QCOMPARE(Key(f.file(QStringLiteral("Set/_default_.ini")), "Set", "SelectedSetFile"),
             std::string("Line A"));
    QCOMPARE(Item(m, "Menu_PName1")->text(), QStringLiteral("[ Line A ] is in used."));
    // Saving under the new name clears the modified mark.
    QVERIFY(!m.FSetModified);
    f.Stop();

    // The second program gets only the two .ini files and no line files, so the restart has to
    // reach Line A through _default_.ini alone.
    ProgramFixture again;
    again.write(QStringLiteral("Set/_default_.ini"), f.read(QStringLiteral("Set/_default_.ini")));
    again.write(QStringLiteral("Set/Line A.ini"), f.read(QStringLiteral("Set/Line A.ini")));
    QVERIFY(again.Start());
    QCOMPARE(again.main().CCD1->tag(), 1);  // the new start opens the saved set
  }

  // Saving under "_default_" overwrites the default set and makes it the selected one, replacing
  // the "Line D" it named before.
  void savingUnderTheDefaultNameMakesTheDefaultSetTheSelectedOne() {
    ProgramFixture f;
    // Both files name Line D, so the program starts in Line D; the save below must move the choice
    // away from it.
    f.writeSet("[Set]\r\nLanguage=3\r\nSelectedSetFile=Line D\r\n");
    f.write(QStringLiteral("Set/Line D.ini"), "[Set]\r\nLanguage=3\r\nSelectedSetFile=Line D\r\n");
    QVERIFY(f.Start());
    // The flip goes to camera 2's section, checked below as Flip=1 under [CCD2].
    Item(f.main(), "Menu_Flip2")->trigger();
    SaveNew(f.main(), QStringLiteral("_default_"));
    const QString defaults = f.file(QStringLiteral("Set/_default_.ini"));
    QCOMPARE(Key(defaults, "Set", "SelectedSetFile"), std::string("_default_"));
    QCOMPARE(Key(defaults, "CCD2", "Flip"), std::string("1"));
    QVERIFY(QFile::exists(f.file(QStringLiteral("Set/_default_.d1"))));
    // The caption shows "Default", not the file name "_default_".
    QCOMPARE(Item(f.main(), "Menu_PName1")->text(), QStringLiteral("[ Default ] is in used."));
  }

  // A directory sitting at the path of _default_.d1 makes only that one write fail, while the .ini
  // and the .d2 are still written.
  void aFileThatCannotBeWrittenIsNamedAndTheOthersAreSaved() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    // A folder where camera 1's line file belongs.
    QVERIFY(QDir().mkpath(f.file(QStringLiteral("Set/_default_.d1"))));
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    Item(m, "Menu_Mirror1")->trigger();
    // Earlier messages are dropped so the count below holds only what the save reported.
    f.messages.clear();
    // Menu_SaveSet1 saves under the current name with no dialog, here the default set.
    Item(m, "Menu_SaveSet1")->trigger();
    // Exactly one message, and it names the file that failed.
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].contains(QStringLiteral("_default_.d1")));
    QCOMPARE(Key(f.file(QStringLiteral("Set/_default_.ini")), "CCD1", "Mirror"), std::string("1"));
    QVERIFY(QFile::exists(f.file(QStringLiteral("Set/_default_.d2"))));
    QVERIFY(m.FSetModified);  // not everything reached the disk
  }

  // Both names are refused with the same message: one holds a character not allowed in file names,
  // the other climbs out of the Set folder.
  void aNameThatCannotNameFilesIsRefused() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    QVERIFY(f.Start());
    // Messages are cleared for each name, so each refusal is counted on its own.
    for (const QString& name : {QStringLiteral("a?b"), QStringLiteral("../outside")}) {
      f.messages.clear();
      SaveNew(f.main(), name);
      QCOMPARE(f.messages, QStringList{QStringLiteral("Invalid project name!")});
    }
    // Only the starting _default_.ini is left, so neither refused name left any file behind in the
    // Set folder.
    QCOMPARE(QDir(f.file(QStringLiteral("Set"))).entryList(QDir::Files),
             QStringList{QStringLiteral("_default_.ini")});
    // This is where the "../outside" set would land, next to the Set folder, had it been accepted.
    QVERIFY(!QFile::exists(f.file(QStringLiteral("outside.ini"))));
  }

  // The chooser lists the group line, "Default Project" for _default_, then one line per set name.
  // "a.b.d1" shows as "a", so a name is cut at its first dot. Line B shows once although it has
  // two files.
  void choosingASetLoadsItsSettingsAndShapes() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    f.write(QStringLiteral("Set/Line B.ini"), "[Set]\r\nLanguage=3\r\n[CCD1]\r\nFlip=1\r\n");
    f.write(QStringLiteral("Set/Line B.d1"), QByteArray());
    f.write(QStringLiteral("Set/a.b.d1"), QByteArray());
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QStringList shown;
    Choose(
        m,
        [&](TChangeSetForm* form) {
          shown = Lines(form);
          // setCurrentRow does not emit Qt's click signals, so the handler is called directly to
          // get the click behaviour.
          form->SetList->setCurrentRow(0);  // the group line selects the default set
          form->SetListClick();
          QCOMPARE(form->SetList->currentRow(), 1);
          // indexOf returns a qsizetype, hence the cast to setCurrentRow's int.
          form->SetList->setCurrentRow(static_cast<int>(shown.indexOf(QStringLiteral("Line B"))));
        },
        true);
    QCOMPARE(shown, (QStringList{QStringLiteral("Project List"), QStringLiteral("Default Project"),
                                 QStringLiteral("a"), QStringLiteral("Line B")}));
    // FSetIni now refers to the chosen set's file.
    QCOMPARE(QString::fromStdString(m.FSetIni.FileName().filename().string()),
             QStringLiteral("Line B.ini"));
    QCOMPARE(m.CCD1->tag(), 2);  // its flip applied
    // Loading a set leaves the modified mark cleared.
    QVERIFY(!m.FSetModified);
    // The choice is written to the default set's file on disk, so the next start opens Line B.
    QCOMPARE(Key(f.file(QStringLiteral("Set/_default_.ini")), "Set", "SelectedSetFile"),
             std::string("Line B"));
    // The lower pane's caption (Menu_PName2) carries the same text as the upper one.
    QCOMPARE(Item(m, "Menu_PName2")->text(), QStringLiteral("[ Line B ] is in used."));
  }

  // Delete removes the set's .d1 and .d2 but keeps its .ini. Cancelling after the current set is
  // gone still switches the program to the default set.
  void deletingTheCurrentSetThenCancellingLoadsTheDefaultSet() {
    ProgramFixture f;
    // The default set points at Line C, so the program starts in Line C and the chooser opens with
    // it selected.
    f.writeSet("[Set]\r\nLanguage=3\r\nSelectedSetFile=Line C\r\n");
    f.write(QStringLiteral("Set/Line C.ini"), "[Set]\r\nLanguage=3\r\nSelectedSetFile=Line C\r\n");
    f.write(QStringLiteral("Set/Line C.d1"), QByteArray());
    f.write(QStringLiteral("Set/Line C.d2"), QByteArray());
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    Choose(
        m,
        [&](TChangeSetForm* form) {
          QCOMPARE(form->SetList->currentItem()->text(), QStringLiteral("Line C"));
          form->Btn_Delete->click();
          // Only the group line and "Default Project" remain. Line C leaves the list even though
          // its .ini stays on disk, as checked below.
          QCOMPARE(Lines(form).size(), 2);
        },
        false);
    QVERIFY(!QFile::exists(f.file(QStringLiteral("Set/Line C.d1"))));
    QVERIFY(!QFile::exists(f.file(QStringLiteral("Set/Line C.d2"))));
    QVERIFY(QFile::exists(f.file(QStringLiteral("Set/Line C.ini"))));
    // Cancel did not leave the deleted set loaded: FSetIni refers to the default set's file again.
    QCOMPARE(QString::fromStdString(m.FSetIni.FileName().filename().string()),
             QStringLiteral("_default_.ini"));
    QCOMPARE(Item(m, "Menu_PName1")->text(), QStringLiteral("[ Default ] is in used."));
  }
};

QTEST_MAIN(SetCommandsTest)
#include "set_commands_test.moc"
