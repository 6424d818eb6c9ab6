#include "GuiFixture.h"

#include "gui/DesktopAnswers.h"
#include "gui/QtTranslations.h"
#include "platform/forms/CommonDialogs.h"
#include "platform/forms/Driver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using guitest::GuiFixture;

class CommonDialogViewsTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        std::string sTemplate = (fs::temp_directory_path() / "tvguidlg-XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        oDir = sTemplate;
        // Qt's file dialog keeps its column widths in the user's settings: each
        // test starts from none, as a new user does.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((oDir / "settings").string()));
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(oDir, ec);
        GuiFixture::TearDown();
    }
    // Puts a name into the open file dialog's name box and clicks its accept button, as the
    // person does (the name goes in whole: typed letters would open the box's completion
    // list, which takes the keyboard).
    static void TypeName(QFileDialog& dialog, const QString& name)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(edit && buttons);
        edit->setText(name);
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                QTest::mouseClick(button, Qt::LeftButton);
    }
    // A print dialog of one printer, asked for pages 2 to 9 of pages 1 to 99.
    static pf::PrintDialog PagesDialog()
    {
        pf::PrintDialog oDialog;
        oDialog.printers = {"TallymanPDF"};
        oDialog.printer = "TallymanPDF";
        oDialog.minPage = 1;
        oDialog.maxPage = 99;
        oDialog.fromPage = 2;
        oDialog.toPage = 9;
        oDialog.range = pf::PrintRange::Pages;
        return oDialog;
    }
    fs::path oDir;
};

TEST_F(CommonDialogViewsTest, SaveDialogTakesTheTypedNameAndAsksBeforeReplacing)
{
    gui::DesktopAnswers answers;
    std::ofstream(oDir / "old.html") << "<p>kept</p>";
    // The person types an existing name, says No to replacing it, then types a new name.
    const QString sFolder = QString::fromStdString(fs::canonical(oDir).string());
    WhenShown<QFileDialog>([sFolder](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        WhenShown<QMessageBox>([sFolder](QMessageBox& box) {
            // Back in the dialog, the name is the one chosen, in its folder, to be changed.
            WhenShown<QFileDialog>([sFolder](QFileDialog& again) {
                auto* edit = again.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->text(), QStringLiteral("old"));
                EXPECT_EQ(QFileInfo(again.directory().absolutePath()).canonicalFilePath(), sFolder);
                TypeName(again, "Bericht");
            });
            QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
        });
        TypeName(dialog, "old");
    });
    pf::FileDialog::Request request;
    request.kind = pf::DialogKind::SaveFile;
    request.initialFolder = oDir.string();
    request.initialName = "Report";
    request.filters = {{"Web Page (*.htm, *.html)", "*.html"}, {"Text (*.txt)", "*.txt"}};
    request.firstOption = true;
    const auto result = pf::ShowFileDialog(request);
    EXPECT_EQ(result.path, (oDir / "Bericht.html").string());
    EXPECT_EQ(result.filterIndex, 0);
    ASSERT_EQ(pf::Driver::current().MessageBoxes().size(), 1u);
    EXPECT_EQ(pf::Driver::current().MessageBoxes()[0].answer, pf::vbNo);
    std::ifstream in(oDir / "old.html");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<p>kept</p>");
}

// A report name with the dots of a date, offered with its type over a file of that name that
// is there: Enter takes the name as offered, and the question whether to replace it follows;
// the same name typed without its type gets the filter's.
TEST_F(CommonDialogViewsTest, EnterTakesAnOfferedNameWithDotsAndAsksBeforeReplacing)
{
    gui::DesktopAnswers answers;
    const std::string sName = "Monatsbericht 11.12.2026.html";
    std::ofstream(oDir / sName) << "<p>old</p>";
    QString sShown;
    WhenShown<QMessageBox>(
        [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); });
    WhenShown<QFileDialog>([&sShown](QFileDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        sShown = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    pf::FileDialog::Request request;
    request.kind = pf::DialogKind::SaveFile;
    request.initialFolder = oDir.string();
    request.initialName = sName;
    request.filters = {{"Web Page (*.htm, *.html)", "*.html"}};
    request.firstOption = true;
    const auto result = pf::ShowFileDialog(request);
    EXPECT_EQ(sShown.toStdString(), sName);
    EXPECT_EQ(result.path, (oDir / sName).string());
    ASSERT_EQ(pf::Driver::current().MessageBoxes().size(), 1u);
    EXPECT_NE(pf::Driver::current().MessageBoxes()[0].prompt.find(sName), std::string::npos);

    // Typed without its type, the name gets the filter's: its dots are no type, and no file
    // of that name is there to replace (a question would be answered No and counted). The
    // dialog starts on a name that is not there: one that is, it selects again once its folder
    // has loaded, over what was typed by then.
    request.initialName = "Entwurf";
    WhenShown<QFileDialog>(
        [](QFileDialog& dialog) { TypeName(dialog, "Monatsbericht 12.12.2026"); });
    QString sAsked;
    WhenShown<QMessageBox>([&sAsked](QMessageBox& box) {
        sAsked = box.text();
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(pf::ShowFileDialog(request).path, (oDir / "Monatsbericht 12.12.2026.html").string());
    EXPECT_EQ(sAsked.toStdString(), "");
}

TEST_F(CommonDialogViewsTest, TheFileDialogsOpenerIsActiveAgainAfterIt)
{
    // Two windows of the client: the one behind, and the report window that opens the file
    // dialog. Once the dialog closes, the report window is the active one again, so that what
    // comes next (the question whether to replace a file) opens over it.
    gui::DesktopAnswers answers;
    QWidget behind, opener;
    behind.setWindowTitle(QStringLiteral("behind"));
    opener.setWindowTitle(QStringLiteral("opener"));
    behind.show();
    ASSERT_TRUE(guitest::ActivateWindow(behind));
    opener.show();
    ASSERT_TRUE(guitest::ActivateWindow(opener));
    for (const auto eKind : {pf::DialogKind::SaveFile, pf::DialogKind::OpenFile}) {
        SCOPED_TRACE(eKind == pf::DialogKind::SaveFile ? "save" : "open");
        std::ofstream(oDir / "old.html") << "<p>kept</p>";
        WhenShown<QFileDialog>([](QFileDialog& dialog) { TypeName(dialog, "old.html"); });
        pf::FileDialog::Request request;
        request.kind = eKind;
        request.initialFolder = oDir.string();
        request.filters = {{"Web Page (*.htm, *.html)", "*.html"}};
        EXPECT_EQ(pf::ShowFileDialog(request).path, (oDir / "old.html").string());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }))
            << "active: "
            << (QApplication::activeWindow()
                    ? QApplication::activeWindow()->windowTitle().toStdString()
                    : std::string("none"));
    }
}

TEST_F(CommonDialogViewsTest, CancelledDialogsAnswerNothing)
{
    gui::DesktopAnswers answers;
    WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(pf::ShowFolderDialog({0, oDir.string(), "Folder", "Pick one"}), "");
    WhenShown<QFileDialog>([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    pf::FileDialog::Request request;
    request.kind = pf::DialogKind::OpenFile;
    request.initialFolder = oDir.string();
    EXPECT_EQ(pf::ShowFileDialog(request).path, "");
}

TEST_F(CommonDialogViewsTest, PrintDialogShowsAndReturnsItsFields)
{
    gui::DesktopAnswers answers;
    pf::PrintDialog oDialog;
    oDialog.printers = {"TallymanPDF", "TallymanNull"};
    oDialog.printer = "TallymanPDF";
    oDialog.minPage = 1;
    oDialog.maxPage = 9;
    std::string sLoaded;
    oDialog.OnPrinterChanged = [&](pf::PrintDialog& d) { sLoaded = d.printer; };
    WhenShown<QDialog>([](QDialog& view) {
        auto* printer = view.findChild<QComboBox*>(QStringLiteral("printer"));
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->count(), 2);
        printer->setCurrentIndex(1);
        emit printer->activated(1);
        auto* copies = view.findChild<QSpinBox*>();
        copies->selectAll();
        QTest::keyClicks(copies, "3");
        QTest::mouseClick(view.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    ASSERT_TRUE(pf::ShowPrintDialog(oDialog));
    EXPECT_EQ(oDialog.printer, "TallymanNull");
    EXPECT_EQ(sLoaded, "TallymanNull");
    EXPECT_EQ(oDialog.copies, 3);
}

// The print dialog's number fields take whole numbers alone, in German as in English regional
// settings: a decimal comma or point is no thousands separator ("2,5" never becomes 25). What is
// not a whole number stays in the field as typed, is refused when the person leaves the field,
// presses Enter or OK, and is named below the fields; the dialog stays open until it is mended.
TEST_F(CommonDialogViewsTest, PrintDialogsNumberFieldsRefuseWhatIsNoWholeNumber)
{
    gui::DesktopAnswers answers;
    enum class End
    {
        Tab,
        Enter,
        Ok
    };
    // Why the field refused: no whole number, or a whole number past the field's range.
    enum class Why
    {
        Taken,
        NotWhole,
        OutOfRange
    };
    struct Row
    {
        const char* sLocale;
        const char* sField;
        const char* sTyped;
        End eEnd;
        Why eWhy;
    };
    const Row aRows[] = {
        {"de-DE", "copies", "2,5", End::Tab, Why::NotWhole},
        {"de-DE", "copies", "2.5", End::Tab, Why::NotWhole},
        {"de-DE", "copies", "1.000", End::Ok, Why::NotWhole},
        {"de-DE", "fromPage", "3,7", End::Enter, Why::NotWhole},
        {"de-DE", "toPage", "3.7", End::Ok, Why::NotWhole},
        {"en-US", "copies", "2.5", End::Enter, Why::NotWhole},
        {"en-US", "copies", "2,5", End::Tab, Why::NotWhole},
        {"en-US", "fromPage", "1,000", End::Tab, Why::NotWhole},
        {"de-DE", "copies", "12", End::Tab, Why::Taken},
        {"en-US", "toPage", "7", End::Enter, Why::Taken},
        {"de-DE", "copies", "zwei", End::Ok, Why::NotWhole},
        // Copies take 1 to 9999, the pages 1 to 99 here.
        {"de-DE", "copies", "0", End::Tab, Why::OutOfRange},
        {"de-DE", "copies", "10000", End::Enter, Why::OutOfRange},
        {"en-US", "copies", "0", End::Ok, Why::OutOfRange},
        {"en-US", "copies", "99999999999", End::Tab, Why::OutOfRange},
        {"de-DE", "copies", "-1", End::Tab, Why::OutOfRange},
        {"en-US", "fromPage", "-99999999999", End::Ok, Why::OutOfRange},
        {"de-DE", "copies", "-", End::Tab, Why::NotWhole},
        {"en-US", "fromPage", "100", End::Tab, Why::OutOfRange},
        {"de-DE", "toPage", "0", End::Ok, Why::OutOfRange},
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(std::string(row.sLocale) + " " + row.sField + " " + row.sTyped);
        const bool bRefused = row.eWhy != Why::Taken;
        platform::locale::SetCurrent(row.sLocale);
        const gui::QtTranslations translations;
        pf::PrintDialog oDialog = PagesDialog();
        const bool bGerman = std::string(row.sLocale) == "de-DE";
        WhenShown<QDialog>([&](QDialog& view) {
            // The dialog comes back, after a message, where the print service refuses what the
            // fields took (a first page past the last one): a failure, not a wait for ever.
            auto* pGuard = new QTimer(&view);
            QObject::connect(pGuard, &QTimer::timeout, &view, [&view] {
                for (QWidget* pWidget : QApplication::topLevelWidgets())
                    if (auto* pBox = qobject_cast<QMessageBox*>(pWidget);
                        pBox && pBox->isVisible()) {
                        ADD_FAILURE() << pBox->text().toStdString();
                        pBox->reject();
                    }
                if (view.isVisible()) {
                    ADD_FAILURE() << "the print dialog is still open";
                    view.reject();
                }
            });
            // From when the person is done with the dialog, however the callback ends.
            const std::unique_ptr<QTimer, void (*)(QTimer*)> oStartAtEnd(
                pGuard, [](QTimer* pTimer) { pTimer->start(2000); });
            ASSERT_TRUE(guitest::ActivateWindow(view));
            auto* box = view.findChild<QSpinBox*>(QString::fromUtf8(row.sField));
            auto* refusal = view.findChild<QLabel*>(QStringLiteral("refusal"));
            auto* ok = view.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ASSERT_TRUE(box && refusal && ok);
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, row.sTyped);
            switch (row.eEnd) {
            case End::Tab:
                QTest::keyClick(box, Qt::Key_Tab);
                EXPECT_FALSE(box->hasFocus());
                break;
            case End::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case End::Ok:
                QTest::mouseClick(ok, Qt::LeftButton);
                break;
            }
            if (!bRefused) {
                if (row.eEnd == End::Tab)
                    QTest::mouseClick(ok, Qt::LeftButton);
                return;
            }
            // Refused: named with what was typed, kept in the field, the dialog still open.
            EXPECT_TRUE(view.isVisible());
            EXPECT_TRUE(refusal->isVisible());
            const QString sWhy = refusal->text();
            EXPECT_TRUE(sWhy.contains(QString::fromUtf8(row.sTyped))) << sWhy.toStdString();
            const bool bOutOfRange = row.eWhy == Why::OutOfRange;
            const QString sSaid = bOutOfRange ? bGerman ? QStringLiteral("außerhalb des Bereichs")
                                                        : QStringLiteral("out of range")
                                  : bGerman ? QStringLiteral("keine ganze Zahl")
                                              : QStringLiteral("not a whole number");
            EXPECT_TRUE(sWhy.contains(sSaid)) << sWhy.toStdString();
            // A whole number is never called something else.
            EXPECT_EQ(sWhy.contains(bGerman ? QStringLiteral("keine ganze Zahl")
                                            : QStringLiteral("not a whole number")),
                      !bOutOfRange)
                << sWhy.toStdString();
            // The range the field takes is named.
            const QString sRange = QStringLiteral("%1 %2 %3")
                                       .arg(QString::number(box->minimum()),
                                            bGerman ? QStringLiteral("bis") : QStringLiteral("to"),
                                            QString::number(box->maximum()));
            EXPECT_TRUE(sWhy.contains(sRange)) << sWhy.toStdString();
            EXPECT_EQ(box->text(), QString::fromUtf8(row.sTyped));
            // OK does not close the dialog on it either; a whole number mends it.
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(view.isVisible());
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "4");
            EXPECT_FALSE(refusal->isVisible());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        ASSERT_TRUE(pf::ShowPrintDialog(oDialog));
        // The field typed into holds the whole number typed, or the 4 that mended it; the
        // others hold what they held.
        const int nWanted = bRefused ? 4 : std::stoi(row.sTyped);
        const std::string sField = row.sField;
        EXPECT_EQ(oDialog.copies, sField == "copies" ? nWanted : 1);
        EXPECT_EQ(oDialog.fromPage, sField == "fromPage" ? nWanted : 2);
        EXPECT_EQ(oDialog.toPage, sField == "toPage" ? nWanted : 9);
    }
}

// Two number fields refused at once: each is told on a line of its own, in the order of the
// fields, and mending one leaves the other told; once both are mended the message goes and the
// dialog is as high as it was before, with no empty band where the message stood.
TEST_F(CommonDialogViewsTest, PrintDialogTellsEachRefusedFieldUntilItIsMended)
{
    gui::DesktopAnswers answers;
    for (const char* sLocale : {"de-DE", "en-US"}) {
        SCOPED_TRACE(sLocale);
        platform::locale::SetCurrent(sLocale);
        const gui::QtTranslations translations;
        const bool bGerman = std::string(sLocale) == "de-DE";
        pf::PrintDialog oDialog = PagesDialog();
        WhenShown<QDialog>([&](QDialog& view) {
            ASSERT_TRUE(guitest::ActivateWindow(view));
            auto* pCopies = view.findChild<QSpinBox*>(QStringLiteral("copies"));
            auto* pFrom = view.findChild<QSpinBox*>(QStringLiteral("fromPage"));
            auto* pRefusal = view.findChild<QLabel*>(QStringLiteral("refusal"));
            auto* pOk = view.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ASSERT_TRUE(pCopies && pFrom && pRefusal && pOk);
            const int nHeight = view.height();
            const auto type = [](QSpinBox* pBox, const char* sText) {
                pBox->setFocus(Qt::TabFocusReason);
                QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(pBox, sText);
                QTest::keyClick(pBox, Qt::Key_Tab);
            };
            type(pFrom, "3,7");
            type(pCopies, "10000");
            ASSERT_TRUE(pRefusal->isVisible());
            const QStringList vLines = pRefusal->text().split(QLatin1Char('\n'));
            ASSERT_EQ(vLines.size(), 2) << pRefusal->text().toStdString();
            EXPECT_TRUE(vLines[0].contains(QStringLiteral("10000"))) << vLines[0].toStdString();
            EXPECT_TRUE(vLines[1].contains(QStringLiteral("3,7"))) << vLines[1].toStdString();
            // The message is shown whole, below the fields and above the buttons.
            EXPECT_GE(pRefusal->height(), pRefusal->heightForWidth(pRefusal->width()));
            EXPECT_LT(pRefusal->geometry().bottom(), pOk->mapTo(&view, QPoint(0, 0)).y());
            QDir().mkpath(QStringLiteral(TV_SCREENSHOT_DIR));
            EXPECT_TRUE(view.grab().save(
                QStringLiteral(TV_SCREENSHOT_DIR "/PrintDialog-refused-%1.png").arg(sLocale)));
            type(pCopies, "3");
            ASSERT_TRUE(pRefusal->isVisible()) << "the pages' refusal went with the copies'";
            EXPECT_TRUE(pRefusal->text().contains(QStringLiteral("3,7")));
            EXPECT_FALSE(pRefusal->text().contains(QStringLiteral("10000")));
            EXPECT_TRUE(pRefusal->text().contains(bGerman ? QStringLiteral("Seiten")
                                                          : QStringLiteral("Pages")));
            type(pFrom, "5");
            EXPECT_FALSE(pRefusal->isVisible());
            EXPECT_EQ(view.height(), nHeight);
            EXPECT_TRUE(view.grab().save(
                QStringLiteral(TV_SCREENSHOT_DIR "/PrintDialog-mended-%1.png").arg(sLocale)));
            QTest::mouseClick(pOk, Qt::LeftButton);
        });
        ASSERT_TRUE(pf::ShowPrintDialog(oDialog));
        EXPECT_EQ(oDialog.copies, 3);
        EXPECT_EQ(oDialog.fromPage, 5);
    }
}

TEST_F(CommonDialogViewsTest, DialogsSpeakTheLanguageOfTheRegionalSettings)
{
    gui::DesktopAnswers answers;
    struct Case
    {
        const char* sLocale;
        QString sTitle;
        bool bTranslated;
    };
    for (const auto& c : {Case{"de-DE", QStringLiteral("Drucken"), true},
                          Case{"en-US", QStringLiteral("Print"), false}}) {
        platform::locale::SetCurrent(c.sLocale);
        const gui::QtTranslations translations;
        EXPECT_EQ(translations.Loaded(), c.bTranslated) << c.sLocale;
        // Qt's dates, as in the file dialog's date column, are the run's too.
        EXPECT_EQ(QLocale().monthName(12, QLocale::ShortFormat) == QStringLiteral("Dec"),
                  !c.bTranslated)
            << QLocale().monthName(12, QLocale::ShortFormat).toStdString();
        // Qt's file dialog: its labels and buttons come from Qt's translations.
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        auto* pLookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(pLookIn, nullptr);
        EXPECT_EQ(pLookIn->text() != QStringLiteral("Look in:"), c.bTranslated)
            << pLookIn->text().toStdString();
        QString sTitle;
        WhenShown<QDialog>([&sTitle](QDialog& view) {
            sTitle = view.windowTitle();
            view.reject();
        });
        pf::PrintDialog oDialog;
        oDialog.printers = {"TallymanPDF"};
        oDialog.printer = "TallymanPDF";
        pf::ShowPrintDialog(oDialog);
        EXPECT_EQ(sTitle, c.sTitle);
    }
}

TEST_F(CommonDialogViewsTest, FileDialogShowsTheNamesTypesAndDatesOfAFolderWhole)
{
    // Qt's dialog sized its columns for English: in German a folder's type "Verzeichnis"
    // showed as "Ver…nis". Each text of the folder's details shows whole, in each language.
    gui::DesktopAnswers answers;
    fs::create_directories(oDir / "Unterordner");
    std::ofstream(oDir / "Bericht vom Dezember.csv") << "x";
    for (const char* sLocale : {"de-DE", "en-US"}) {
        platform::locale::SetCurrent(sLocale);
        const gui::QtTranslations translations;
        int nChecked = 0;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(details, nullptr);
            const QModelIndex folder = details->rootIndex();
            const QAbstractItemModel* model = details->model();
            EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) >= 2; }, 5000))
                << sLocale;
            QTest::qWait(50); // the columns are fitted once the folder's texts are in
            for (int r = 0; r < model->rowCount(folder); ++r)
                for (int c = 0; c < model->columnCount(folder); ++c) {
                    if (details->isColumnHidden(c))
                        continue;
                    const QModelIndex cell = model->index(r, c, folder);
                    EXPECT_LE(details->sizeHintForIndex(cell).width(), details->columnWidth(c))
                        << sLocale << " cuts \"" << cell.data().toString().toStdString() << "\" in "
                        << details->columnWidth(c) << " pixels";
                    ++nChecked;
                }
            // Sizes and dates as the run's regional settings write them, whatever the
            // process's locale (LANG=C wrote "10 Dec 2026 13:37:02").
            const QLocale run(
                QString::fromUtf8(sLocale).replace(QLatin1Char('-'), QLatin1Char('_')));
            const QFileInfo file(
                QString::fromStdString((oDir / "Bericht vom Dezember.csv").string()));
            bool bFound = false;
            for (int r = 0; r < model->rowCount(folder); ++r)
                if (model->index(r, 0, folder).data().toString() == file.fileName()) {
                    bFound = true;
                    EXPECT_EQ(
                        model->index(r, 3, folder).data().toString().toStdString(),
                        run.toString(file.lastModified(), QLocale::ShortFormat).toStdString());
                    EXPECT_EQ(model->index(r, 1, folder).data().toString().toStdString(),
                              run.formattedDataSize(file.size()).toStdString());
                }
            EXPECT_TRUE(bFound);
            // The side bar shows the names of its places whole.
            auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
            ASSERT_NE(places, nullptr);
            for (int r = 0; r < places->model()->rowCount(); ++r) {
                const QModelIndex place = places->model()->index(r, 0);
                EXPECT_LE(places->sizeHintForIndex(place).width(), places->viewport()->width())
                    << sLocale << " cuts \"" << place.data().toString().toStdString() << "\"";
            }
            dialog.reject();
        });
        pf::FileDialog::Request request;
        request.kind = pf::DialogKind::SaveFile;
        request.initialFolder = oDir.string();
        request.initialName = "Bericht";
        request.filters = {{"Trennzeichen-getrennt (*.csv)", "*.csv"}};
        pf::ShowFileDialog(request);
        EXPECT_GE(nChecked, 2 * 4) << sLocale; // two entries, four columns
    }
}

} // namespace
