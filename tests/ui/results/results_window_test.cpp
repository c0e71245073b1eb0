// The results of an inspecting pane: counters in the Results window, NG
// pictures and the journal under Log/, and a log that cannot be written.

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <nlohmann/json.hpp>

#include "core/base/ini_file.h"
#include "file_source_steps.h"
#include "mosquitto_broker.h"
#include "program_fixture.h"
#include "ui/app/led_display.h"
#include "ui/app/status_bar.h"
#include "ui/results/results_form.h"
#include "ui/results/results_recorder.h"
#include "ui/sets/change_set_form.h"

using orvanto::kLowerPane;
using orvanto::kUpperPane;
using orvanto::test::ChooseFiles;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::test::Squares;
using orvanto::test::Step;
using orvanto::ui::ResultsForm;
using orvanto::ui::TMainForm;

namespace {

// A set whose frame over a 100 x 40 picture passes with four squares and
// fails with five; the pane runs frozen on the file source `pictures`
// (square counts), inspection on.
bool StartInspecting(ProgramFixture& f, const QList<int>& pictures) {
  if (!orvanto::test::WriteFourSquaresSet(f)) return false;
  if (!f.Start()) return false;
  TMainForm& m = f.main();
  const QDir dir(f.programDir());
  QStringList files;
  for (int i = 0; i < pictures.size(); ++i) {
    const QString file = dir.filePath(QStringLiteral("p%1-squares%2.bmp").arg(i).arg(pictures[i]));
    if (!Squares(pictures[i]).save(file, "BMP")) return false;
    files << file;
  }
  QTest::keyClick(&m, Qt::Key_T, Qt::AltModifier);  // frozen: one picture per step
  if (!QTest::qWaitFor([&m] { return !m.Timer1->isActive(); })) return false;
  if (!ChooseFiles(m, "Menu_Sim1", files)) return false;
  // The source's switch starts the timer for one more tick; the steps then
  // begin at the first picture.
  if (!QTest::qWaitFor([&m] { return !m.Timer1->isActive(); })) return false;
  m.PaneAt(kUpperPane).FSimIndex = 0;
  QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);
  return m.PaneAt(kUpperPane).FInspecting;
}

QStringList Lines(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

class ResultsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // OK, NG, NG, OK: one NG event of two passes. The Results window counts
  // them, the event's first picture is saved as shown (verdicts drawn), and
  // the journal holds the event with that picture.
  void passesAreCountedLoggedAndJournaled() {
    ProgramFixture f;
    QVERIFY(StartInspecting(f, {4, 5, 5, 4}));
    TMainForm& m = f.main();
    // The station's own file, made with publishing off.
    orvanto::TMemIniFile station;
    QVERIFY(station.Open(f.file(QStringLiteral("Station.ini")).toStdString()));
    QCOMPARE(station.ReadString("Broker", "Enabled", "?"), std::string("0"));
    QCOMPARE(QFile::permissions(f.file(QStringLiteral("Station.ini"))) & 0x0077, 0);

    QList<QImage> shown;
    for (int i = 0; i < 4; ++i) shown << Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("OK"));

    Item(m, "Menu_Results1")->trigger();
    QVERIFY(ResultsForm->isVisible());
    QCOMPARE(ResultsForm->windowTitle(), QStringLiteral(" Results"));
    const QStringList expected = {"4", "2", "2", "50.00 %", "1"};
    for (int row = 0; row < expected.size(); ++row)
      QCOMPARE(ResultsForm->CounterText(kUpperPane, row), expected[row]);
    QVERIFY(ResultsForm->CounterText(kUpperPane, 5).endsWith(QStringLiteral(" ms")));

    // The event's first picture: as the pane showed it on the first NG pass.
    m.Results()->Drain();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QDir log(f.file(QStringLiteral("Log/_default_/") + day));
    const QStringList pictures = log.entryList({QStringLiteral("*-pane1.png")}, QDir::Files);
    QVERIFY2(!pictures.isEmpty(), qPrintable(log.path()));
    const QImage saved =
        QImage(log.filePath(pictures.front())).convertToFormat(QImage::Format_BGR888);
    QCOMPARE(saved, shown[1]);
    QVERIFY(saved != shown[0]);
    // The thumbnails follow once a second.
    QTRY_COMPARE(ResultsForm->Pictures->count(), pictures.size());

    // Inspection off ends the minute; the journal has the event with its
    // first picture, and the minute.
    QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);
    m.Results()->Drain();
    const QStringList rows = Lines(f.file(QStringLiteral("Log/_default_/journal-%1.csv").arg(day)));
    QCOMPARE(rows.value(0),
             QStringLiteral("kind,pane,start,end,passes,ok,ng,median_ms,frame_codes,picture"));
    QCOMPARE(rows.size(), 3);
    const QStringList event = rows[1].split(QLatin1Char(','));
    QCOMPARE(event.value(0), QStringLiteral("event"));
    QCOMPARE(event.value(1), QStringLiteral("1"));
    QCOMPARE(event.value(4), QStringLiteral("2"));
    QCOMPARE(event.value(8), QStringLiteral("F1:1"));
    QCOMPARE(event.value(9), day + QLatin1Char('/') + pictures.front());
    const QStringList minute = rows[2].split(QLatin1Char(','));
    QCOMPARE(minute.mid(0, 2), (QStringList{"minute", "1"}));
    QCOMPARE(minute.mid(4, 3), (QStringList{"4", "2", "2"}));

    // A thumbnail opens the picture at full size.
    QListWidgetItem* item = ResultsForm->Pictures->item(0);
    emit ResultsForm->Pictures->itemClicked(item);
    auto* view = ResultsForm->findChild<QDialog*>(QStringLiteral("NgPicture"));
    QVERIFY(view != nullptr && view->isVisible());
    const QLabel* full = view->findChild<QScrollArea*>()->findChild<QLabel*>();
    QCOMPARE(full->pixmap().size(), saved.size());

    // Reset Counters starts the pane from zero.
    Item(m, "Menu_ResetCounters1")->trigger();
    QCOMPARE(ResultsForm->CounterText(kUpperPane, 0), QStringLiteral("0"));
    QCOMPARE(ResultsForm->CounterText(kUpperPane, 4), QStringLiteral("0"));

    // Loading a set starts the counters again too.
    QTest::keyClick(&m, Qt::Key_1, Qt::ShiftModifier);  // inspection on again
    Step(m);
    QTRY_COMPARE(ResultsForm->CounterText(kUpperPane, 0), QStringLiteral("1"));
    QVERIFY(ProgramFixture::HandleModal(
        QStringLiteral("ChangeSetForm"),
        [](QWidget* dialog) {
          auto* form = static_cast<orvanto::ui::TChangeSetForm*>(dialog);
          form->SetList->setCurrentRow(1);  // the default set
          form->Btn_Ok->click();
        },
        [&m] { Item(m, "Menu_LoadSet1")->trigger(); }));
    QTRY_COMPARE(ResultsForm->CounterText(kUpperPane, 0), QStringLiteral("0"));
  }

  // The log is kept within its age from the start: a picture older than
  // MaxAgeDays goes at once, what the program did not write stays.
  void theLogIsPrunedAtStart() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\n");
    f.write(QStringLiteral("Station.ini"), "[Log]\r\nMaxAgeDays=30\r\n");
    f.write(QStringLiteral("Log/_default_/2020-01-01/120000-000-pane1.png"), "old");
    f.write(QStringLiteral("Log/_default_/2020-01-01/notes.txt"), "the operator's");
    f.write(QStringLiteral("Log/_default_/2026-01-01/120000-000-pane1.png"), "recent");
    const QDateTime old = QDateTime::currentDateTime().addDays(-31);
    const QDateTime recent = QDateTime::currentDateTime().addDays(-29);
    for (auto [file, time] : {std::pair{QStringLiteral("2020-01-01/120000-000-pane1.png"), old},
                              {QStringLiteral("2020-01-01/notes.txt"), old},
                              {QStringLiteral("2026-01-01/120000-000-pane1.png"), recent}}) {
      QFile stamped(f.file(QStringLiteral("Log/_default_/") + file));
      QVERIFY(stamped.open(QIODevice::ReadWrite));
      QVERIFY(stamped.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QVERIFY(f.Start());
    f.main().Results()->Drain();
    QVERIFY(
        !QFile::exists(f.file(QStringLiteral("Log/_default_/2020-01-01/120000-000-pane1.png"))));
    QVERIFY(QFile::exists(f.file(QStringLiteral("Log/_default_/2020-01-01/notes.txt"))));
    QVERIFY(QFile::exists(f.file(QStringLiteral("Log/_default_/2026-01-01/120000-000-pane1.png"))));
  }

  // A log that cannot be written (here "Log" is a file) is said once in the
  // pane's error status, the journal once in the main status line; inspection
  // goes on.
  void aLogThatCannotBeWrittenLeavesInspectionRunning() {
    ProgramFixture f;
    f.write(QStringLiteral("Log"), "not a folder");
    QVERIFY(StartInspecting(f, {5, 4}));
    TMainForm& m = f.main();
    // Both panes on one monitor: the window's bottom line is the lower pane's.
    orvanto::ui::StatusPane* error = m.PaneAt(kLowerPane).status.Error;
    Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("NG"));
    m.Results()->Drain();
    // A short text that fits the pane; the whole sentence as its tool tip.
    QTRY_COMPARE(error->text(), QStringLiteral("NG log stopped"));
    QVERIFY(error->toolTip().startsWith(QStringLiteral("NG pictures are no longer saved: ")));
    QVERIFY2(error->toolTip().contains(QStringLiteral("Not a directory")),
             qPrintable(error->toolTip()));

    // The event ends with the OK pass: its journal row cannot be written
    // either, which the status says once too.
    error->setText(QStringLiteral("seen"));
    Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("OK"));
    m.Results()->Drain();
    QTRY_COMPARE(error->text(), QStringLiteral("Journal not written"));
    QVERIFY(error->toolTip().startsWith(QStringLiteral("The journal cannot be written: ")));

    // Another event: nothing new to say, and the pane still judges.
    error->setText(QStringLiteral("seen"));
    Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("NG"));
    Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("OK"));
    m.Results()->Drain();
    QTest::qWait(1100);  // one more tick of the clock
    QCOMPARE(error->text(), QStringLiteral("seen"));
    QCOMPARE(QFileInfo(f.file(QStringLiteral("Log"))).isFile(), true);
  }

  // With publishing on in Station.ini, the verdicts go to a real broker on
  // the pane's topic, the last one retained; the status line says when the
  // broker comes and goes, once each, and a broker that is gone does not
  // stop the pane.
  void verdictsArePublishedToTheBroker() {
    namespace bt = orvanto::platform::testing;
    if (!QFile::exists(QString::fromLatin1(bt::kMosquittoPath)))
      QSKIP("mosquitto is not installed");
    bt::MosquittoBroker broker;
    QVERIFY(broker.Start());
    bt::TestSubscriber subscriber;
    QVERIFY(subscriber.Subscribe(broker.port(), "orvanto/#"));
    ProgramFixture f;
    f.write(QStringLiteral("Station.ini"),
            QStringLiteral("[Broker]\r\nEnabled=1\r\nHost=127.0.0.1\r\nPort=%1\r\n"
                           "Station=line3\r\n")
                .arg(broker.port())
                .toLatin1());
    QVERIFY(StartInspecting(f, {4, 5}));
    TMainForm& m = f.main();
    orvanto::ui::StatusPane* status = m.PaneAt(kLowerPane).status.Error;
    const QString name = QStringLiteral("127.0.0.1:%1").arg(broker.port());
    QTRY_COMPARE(status->text(), QStringLiteral("Broker connected"));
    QCOMPARE(status->toolTip(), QStringLiteral("Connected to the message broker ") + name);

    Step(m);
    Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("NG"));
    std::vector<std::string> verdicts;
    QVERIFY(bt::WaitUntil([&] {
      verdicts.clear();
      for (const bt::Received& r : subscriber.Messages()) {
        if (r.topic != "orvanto/line3/pane1") return false;
        const nlohmann::json j = nlohmann::json::parse(r.payload);
        if (j.at("station") != "line3" || j.at("set") != "_default_" || j.at("pane") != 1)
          return false;
        verdicts.push_back(j.at("verdict").get<std::string>());
      }
      return verdicts.size() >= 2;
    }));
    QCOMPARE(verdicts[0], std::string("OK"));
    QCOMPARE(verdicts[1], std::string("NG"));
    // A subscriber that comes later gets the last verdict, retained.
    bt::TestSubscriber late;
    QVERIFY(late.Subscribe(broker.port(), "orvanto/line3/pane1"));
    QVERIFY(bt::WaitUntil([&] { return !late.Messages().empty(); }));
    QVERIFY(late.Messages().front().retain);
    QCOMPARE(
        nlohmann::json::parse(late.Messages().front().payload).at("verdict").get<std::string>(),
        std::string("NG"));

    broker.Kill();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Broker unreachable"), 15000);
    QVERIFY(status->toolTip().startsWith(QStringLiteral("The message broker ") + name +
                                         QStringLiteral(" cannot be reached: ")));
    Step(m);
    QCOMPARE(m.Led_Status1->caption(), QStringLiteral("OK"));
  }
};

QTEST_MAIN(ResultsWindowTest)
#include "results_window_test.moc"
