// Every way a run ends crossed with every kind of failure (a save asked for by a command or
// automatic, the report of --export, a folder that cannot be read, the settings folder, the
// command line): the exit code and what the run says, in both languages.
#include "HostRunFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& oFile)
{
    std::ifstream oIn(oFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& oFile, const std::string& sText)
{
    std::ofstream(oFile, std::ios::binary) << sText;
}

// The lines of the output joined where the terminal's width broke them.
std::string Unwrapped(const std::string& s)
{
    std::string sOut;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && s.compare(i + 1, 4, "    ") == 0) {
            sOut += ' ';
            i += 4;
            continue;
        }
        sOut += s[i];
    }
    return sOut;
}

class ExitMatrixRunTest : public host_test::HostRunFixture
{
protected:
    // The sample profile, its standard template saving its report automatically after each
    // read into Out() as a workbook.
    void MakeAutomaticSave()
    {
        fs::create_directories(Out());
        WriteAll(oRoot / "setup.txt",
                 "templates\nclick cmdEdit\nclick cmdAutoAction\ncheck chkAutoExecute(0)\n"
                 "pick optAutoSave(0)\nset txtSavePath " +
                     Out().string() +
                     "\npick cboFormat Excel Workbook (*.xlsx)\nset txtFileName Wochenbericht\n"
                     "pick cboFileExist Overwrite the file\nclick cmdOK\nclick cmdOK\n"
                     "click cmdClose\nexit\n");
        const auto r = Run("--lang en --answers '" + (oRoot / "setup.txt").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_NE(ReadAll(Reports()).find("Wochenbericht"), std::string::npos);
    }
    fs::path Out() const { return oRoot / "out"; }
    fs::path Reports() const { return oRoot / "Kestrova" / "Tallyman" / "reports.xml"; }

    // What goes before the host's variables so that Out() is a full disk for this run alone:
    // a small file system of the run's own, filled up, in a mount namespace of its own, so
    // that nothing of it outlives the run. Empty where the machine does not allow it.
    std::string FullDiskWrapper() const
    {
        const std::string sScript = "mount -t tmpfs -o size=16k tmpfs '" + Out().string() +
                                    "' && { dd if=/dev/zero of='" + Out().string() +
                                    "/fill' bs=1k count=64 2>/dev/null; exec env \\\"\\$@\\\"; }";
        const std::string sWrapper = "unshare -m sh -c \"" + sScript + "\" sh";
        if (host_test::RunShell(sWrapper + " true").exitCode != 0)
            return {};
        return sWrapper;
    }
};

TEST_F(ExitMatrixRunTest, EveryEndCrossedWithEveryFailurePinsTheCodeAndTheMessage)
{
    MakeAutomaticSave();
    const std::string sFull = FullDiskWrapper();
    if (sFull.empty())
        GTEST_SKIP() << "no private mount namespace for a full disk (needs root)";
    const fs::path oPipe = oRoot / "pipe.csv";
    ASSERT_EQ(::mkfifo(oPipe.c_str(), 0600), 0);
    const std::string sTasks = " --template 'Tasks by Status'";
    const std::string sSaveAs = "saveas\nfile " + (Out() / "r.csv").string() + "\n";
    struct Case
    {
        const char* name;
        std::string sLanguage;
        std::string sWrapper; // before the host's variables
        std::string sArgs;
        std::string sAnswers; // none: no --answers
        int nExit;
        std::vector<std::string> vSaid;
    };
    // The codes by the README's table: 3 input ended with the window open or a line that does
    // not fit, 4 something asked for not kept, the lowest of them where several apply.
    const std::vector<Case> vCases = {
        {"automatic save, exit",
         "en",
         "",
         "",
         "refresh\nexit\n",
         0,
         {"Automatic save: the report is saved as " + (Out() / "Wochenbericht.xlsx").string()}},
        {"automatic save on a full disk, exit",
         "en",
         sFull,
         "",
         "exit\n",
         4,
         {"Wochenbericht.xlsx\" cannot be written: there is no space left on the disk"}},
        {"automatic save on a full disk, German",
         "de",
         sFull,
         "",
         "exit\n",
         4,
         {"Wochenbericht.xlsx\" kann nicht geschrieben werden: auf dem Datenträger ist kein "
          "Platz mehr frei"}},
        {"automatic save on a full disk, quit", "en", sFull, "", "quit\n", 4, {}},
        {"automatic save on a full disk, the input ends with the window open",
         "en",
         sFull,
         "",
         "refresh\n",
         3,
         {"the view's changes since the window opened were not kept"}},
        {"automatic save on a full disk, then a line that does not fit",
         "en",
         sFull,
         "",
         "bogus\n",
         3,
         {"bogus"}},
        {"saveas, exit", "en", "", sTasks, sSaveAs + "exit\n", 0, {"Saved the report as "}},
        {"saveas cancelled, exit",
         "en",
         "",
         sTasks,
         "saveas\ncancel\nexit\n",
         0,
         {"The report was not saved."}},
        {"saveas onto a full disk, exit",
         "en",
         sFull,
         sTasks,
         sSaveAs + "exit\n",
         4,
         {"r.csv\" cannot be written: there is no space left on the disk",
          "The report was not saved."}},
        {"saveas onto a full disk, German",
         "de",
         sFull,
         sTasks,
         sSaveAs + "exit\n",
         4,
         {"Der Bericht wurde nicht gespeichert."}},
        {"saveas onto a full disk, the input ends with the window open",
         "en",
         sFull,
         sTasks,
         sSaveAs,
         3,
         {}},
        {"saveas, the input ends with the window open",
         "en",
         "",
         sTasks,
         sSaveAs,
         3,
         {"the view's changes since the window opened were not kept"}},
        {"the input ends after exit", "en", "", sTasks, "exit\n", 0, {}},
        {"--export onto a pipe",
         "en",
         "",
         sTasks + " --export '" + oPipe.string() + "'",
         "",
         4,
         {"tallyman: The report was not saved as " + oPipe.string() + ": \"" + oPipe.string() +
          "\" cannot be written: it is no file but a device, a pipe or a socket"}},
        {"--export onto a pipe, German",
         "de",
         "",
         sTasks + " --export '" + oPipe.string() + "'",
         "",
         4,
         {"tallyman: Der Bericht wurde nicht als " + oPipe.string() + " gespeichert: \"" +
          oPipe.string() + "\" kann nicht geschrieben werden: es ist keine Datei"}},
        {"--export onto a pipe, then exit",
         "en",
         "",
         sTasks + " --export '" + oPipe.string() + "'",
         "exit\n",
         4,
         {}},
        {"--export of a report without rows",
         "en",
         "",
         sTasks + " --folder 'Persönliche Ordner/Entwürfe' --export '" +
             (oRoot / "empty.csv").string() + "'",
         "",
         4,
         {"tallyman: The report was not saved as " + (oRoot / "empty.csv").string() +
          ": the report holds no rows."}},
        {"--export of a report without rows, German",
         "de",
         "",
         sTasks + " --folder 'Persönliche Ordner/Entwürfe' --export '" +
             (oRoot / "empty.csv").string() + "'",
         "",
         4,
         {": der Bericht hat keine Zeilen."}},
        {"--export onto a full disk ends the run before the answers",
         "en",
         sFull,
         sTasks + " --export '" + (Out() / "x.csv").string() + "'",
         "bogus\n",
         4,
         {"x.csv\" cannot be written: there is no space left on the disk"}},
    };
    int nCase = 0;
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.name);
        // Each saveas finds no file of its name, so that no question asks to replace it.
        fs::remove(Out() / "r.csv");
        std::string sArgs = "--lang " + c.sLanguage + c.sArgs;
        if (!c.sAnswers.empty()) {
            const fs::path oAnswers = oRoot / ("answers-" + std::to_string(nCase++) + ".txt");
            WriteAll(oAnswers, c.sAnswers);
            sArgs += " --answers '" + oAnswers.string() + "'";
        }
        const auto r = host_test::RunTallyman(oRoot, sArgs, {}, c.sWrapper + " COLUMNS=200");
        EXPECT_EQ(r.exitCode, c.nExit) << r.output;
        for (const auto& sSaid : c.vSaid)
            EXPECT_NE(Unwrapped(r.output).find(sSaid), std::string::npos) << sSaid << "\n"
                                                                          << r.output;
        EXPECT_TRUE(fs::is_fifo(oPipe));
    }
}

TEST_F(ExitMatrixRunTest, AFolderThatCannotBeReadGivesFiveUnlessSomethingMorePressingHappened)
{
    // The standard template reads the calendars of two stores (rows 6 and 18 of the picker);
    // the first store's items then cannot be read.
    const auto rPick = Run("--lang en --interactive",
                           "select\\ntick fg 6\\ntick fg 18\\nclick cmdOK\\nexit\\nquit\\n");
    ASSERT_EQ(rPick.exitCode, 0) << rPick.output;
    const fs::path oStore = oRoot / "Kestrova" / "Tallyman" / "SampleProfile" / "store1.db";
    ASSERT_EQ(Shell("sqlite3 '" + oStore.string() + "' 'DROP TABLE items'").exitCode, 0);
    const fs::path oPipe = oRoot / "pipe.csv";
    ASSERT_EQ(::mkfifo(oPipe.c_str(), 0600), 0);
    const std::string sUnread = "Not every folder of the report could be read";
    struct Case
    {
        const char* name;
        std::string sArgs;
        std::string sAnswers;
        int nExit;
        std::vector<std::string> vSaid;
    };
    // By the README's rule: the lowest of 3, 4 and 5.
    for (const auto& c : std::vector<Case>{
             {"a folder unread", "", "", 5, {sUnread}},
             {"a folder unread, exit", "", "exit\n", 5, {sUnread}},
             {"a folder unread, German",
              " --lang de",
              "",
              5,
              {"Nicht jeder Ordner des Berichts konnte gelesen werden"}},
             {"a folder unread and --export onto a pipe",
              " --export '" + oPipe.string() + "'",
              "",
              4,
              {sUnread, "The report was not saved as " + oPipe.string()}},
             {"a folder unread and a saveas onto a pipe",
              "",
              "saveas\nfile " + oPipe.string() + "\nyes\nexit\n",
              4,
              {sUnread, "The report was not saved."}},
             {"a folder unread and the input ends with the window open",
              "",
              "refresh\n",
              3,
              {sUnread}},
             {"a folder unread and a line that does not fit", "", "bogus\n", 3, {sUnread}},
         }) {
        SCOPED_TRACE(c.name);
        std::string sArgs = "--lang en" + c.sArgs;
        if (!c.sAnswers.empty()) {
            WriteAll(oRoot / "answers.txt", c.sAnswers);
            sArgs += " --answers '" + (oRoot / "answers.txt").string() + "'";
        }
        const auto r = Run(sArgs, {}, "COLUMNS=200");
        EXPECT_EQ(r.exitCode, c.nExit) << r.output;
        for (const auto& sSaid : c.vSaid)
            EXPECT_NE(Unwrapped(r.output).find(sSaid), std::string::npos) << sSaid << "\n"
                                                                          << r.output;
        EXPECT_TRUE(fs::is_fifo(oPipe));
    }
}

// A store that fails is told by its cause wherever the run meets it: at the host's start check
// (exit 1), while the add-in opens the profile or checks the store's kept copies (its reads of
// the file fail after the start check), never as a template that cannot be read, and the run
// ends with the README's code for a report that could not be read (5; 4 where --export then
// could not save it).
TEST_F(ExitMatrixRunTest, AStoreThatFailsIsToldByItsCauseAndEndsWithTheReadmesCode)
{
    ASSERT_EQ(Run("--lang en").exitCode, 0);
    const fs::path oStore = oRoot / "Kestrova" / "Tallyman" / "SampleProfile" / "store1.db";
    // The reads of store1.db fail from its nOpen-th opening on, after nAfter good reads. Under
    // AddressSanitizer the shim stands before the sanitizer's runtime, which the runtime would
    // refuse; the shim's calls still reach the runtime's own interceptors, which it finds next.
    const auto fnFailing = [](int nOpen, int nAfter, int nErrno) {
        return std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" "
                           "LD_PRELOAD='" TV_FAILING_READS "' TV_FAIL_FILE=/store1.db ") +
               "TV_FAIL_OPEN=" + std::to_string(nOpen) +
               " TV_FAIL_AFTER=" + std::to_string(nAfter) +
               " TV_FAIL_ERRNO=" + std::to_string(nErrno) + " ";
    };
    // Another program holds the file from before the host starts until it has ended (at most
    // a minute): it says so in a file once it holds the lock.
    const fs::path oHolds = oRoot / "holds";
    const std::string sHeld =
        "sh -c \"rm -f '" + oHolds.string() +
        "'; python3 -c \\\"import sqlite3, time; c = "
        "sqlite3.connect('" +
        oStore.string() +
        "', isolation_level=None); c.execute('pragma "
        "locking_mode=exclusive'); c.execute('begin exclusive'); c.execute('select count(*) "
        "from items'); open('" +
        oHolds.string() +
        "', 'w').close(); time.sleep(60)\\\" "
        ">/dev/null 2>&1 & P=\\$!; while [ ! -e '" +
        oHolds.string() +
        "' ]; do sleep 0.1; "
        "done; env \\\"\\$@\\\"; R=\\$?; kill \\$P; exit \\$R\" sh ";
    const std::string sEveryFolder = "every folder of the report: the disk could not be read (";
    struct Case
    {
        const char* name;
        std::string sWrapper;
        std::string sEnv;
        std::string sArgs;
        int nExit;
        std::vector<std::string> vSaid;
    };
    const fs::path oExport = oRoot / "r.csv";
    for (const auto& c : std::vector<Case>{
             {"in use at the start",
              sHeld,
              "",
              "--lang en",
              1,
              {"its file " + oStore.string() +
               " is in use by another program; try again when that program lets go of it."}},
             {"in use at the start, German",
              sHeld,
              "",
              "--lang de",
              1,
              {"Seine Datei " + oStore.string() +
               " wird von einem anderen Programm benutzt; versuchen Sie es erneut, wenn dieses "
               "Programm sie freigibt."}},
             {"a read error at the start",
              "",
              fnFailing(1, 0, EIO),
              "--lang en",
              1,
              {"its file " + oStore.string() + " cannot be read: the disk reports a read error"}},
             {"a read error while the profile opens",
              "",
              fnFailing(2, 0, EIO),
              "--lang en",
              5,
              {"cannot be opened: the disk reports a read error under a store file", sEveryFolder}},
             {"a read error while the profile opens, German",
              "",
              fnFailing(2, 0, EIO),
              "--lang de",
              5,
              {"kann nicht geöffnet werden: der Datenträger meldet beim Lesen einer Speicherdatei "
               "einen Fehler",
               "alle Ordner des Berichts: der Datenträger konnte nicht gelesen werden ("}},
             // The default folders are looked up first: their message names the cause too.
             {"a read error in the store's checks, which SQLite calls damage",
              "",
              fnFailing(2, 15, EIO),
              "--lang en",
              5,
              {"the disk reports a read error under a store file (SQLite reports on",
               "the disk could not be read ("}},
             {"a read error in the store's checks, which SQLite calls damage, German",
              "",
              fnFailing(2, 15, EIO),
              "--lang de",
              5,
              {"der Datenträger meldet beim Lesen einer Speicherdatei einen Fehler (SQLite meldet",
               "der Datenträger konnte nicht gelesen werden ("}},
             {"the store file gone while the profile opens",
              "",
              fnFailing(2, 0, EIO) + "TV_FAIL_OPEN_ERRNO=" + std::to_string(ENOENT) + " ",
              "--lang en",
              5,
              {"every folder of the report: its store file cannot be opened ("}},
             {"the store file made unreadable while the profile opens, German",
              "",
              fnFailing(2, 0, EIO) + "TV_FAIL_OPEN_ERRNO=" + std::to_string(EACCES) + " ",
              "--lang de",
              5,
              {"alle Ordner des Berichts: seine Speicherdatei kann nicht geöffnet werden ("}},
             {"a full disk while the profile opens",
              "",
              fnFailing(2, 0, ENOSPC),
              "--lang en",
              5,
              {"every folder of the report: the disk could not be read ("}},
             {"a read error while the profile opens, --export",
              "",
              fnFailing(2, 0, EIO),
              "--lang en --export '" + oExport.string() + "'",
              4,
              {sEveryFolder, "The report was not saved as " + oExport.string()}},
         }) {
        SCOPED_TRACE(c.name);
        const auto r =
            host_test::RunTallyman(oRoot, c.sArgs, {}, c.sWrapper + c.sEnv + " COLUMNS=200");
        EXPECT_EQ(r.exitCode, c.nExit) << r.output;
        const std::string sOutput = Unwrapped(r.output);
        for (const auto& sSaid : c.vSaid)
            EXPECT_NE(sOutput.find(sSaid), std::string::npos) << sSaid << "\n" << r.output;
        // Neither the template nor a whole file is blamed for what the disk or another program
        // did.
        EXPECT_EQ(sOutput.find("The template \"(Standard)\" cannot be read"), std::string::npos)
            << r.output;
        // The profile's failure is said once, not once for each kind of default folder, and
        // the templates' fields are not listed as unknown to the run because of it.
        for (const char* sOnce :
             {"are therefore not offered to the reports", "stehen den Berichten darum nicht",
              "None of its folders is read", "Keiner seiner Ordner wird gelesen"}) {
            const auto nAt = sOutput.find(sOnce);
            EXPECT_TRUE(nAt == std::string::npos ||
                        sOutput.find(sOnce, nAt + 1) == std::string::npos)
                << sOnce << "\n"
                << r.output;
        }
        // A cause is named once in each sentence that gives it: a description that names it
        // already (the profile's own failure) is not wrapped in it again.
        std::istringstream oLines(sOutput);
        for (std::string sLine; std::getline(oLines, sLine);)
            for (const char* sCause : {"the disk reports a read error under a store file",
                                       "der Datenträger meldet beim Lesen einer Speicherdatei"}) {
                const auto nAt = sLine.find(sCause);
                EXPECT_TRUE(nAt == std::string::npos ||
                            sLine.find(sCause, nAt + 1) == std::string::npos)
                    << sLine;
            }
        for (const char* sUnseen :
             {"holds what this run cannot show", "enthält, was dieser Lauf nicht zeigen kann"})
            EXPECT_EQ(sOutput.find(sUnseen), std::string::npos) << r.output;
        EXPECT_EQ(sOutput.find("damaged"), std::string::npos) << r.output;
        EXPECT_EQ(sOutput.find("beschädigt"), std::string::npos) << r.output;
    }
    // The store is whole: the next run reads it.
    const auto r = Run("--lang en");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GT(host_test::ItemRows(r.output), 0) << r.output;
}

TEST_F(ExitMatrixRunTest, AWrongCommandLineEndsWithTwoAndASettingsFolderThatCannotBeUsedWithOne)
{
    struct Case
    {
        const char* name;
        std::string sArgs;
        std::string sEnv;
        int nExit;
        std::string sSaid;
    };
    WriteAll(oRoot / "blocked", "a file where a folder would be");
    const std::string sBlocked = "XDG_CONFIG_HOME='" + (oRoot / "blocked").string() + "' ";
    for (const auto& c : std::vector<Case>{
             // The shell's printf makes the control characters.
             {"a control character in --folder", "--lang en --folder \"$(printf 'A\\033B')\"", "",
              2, "control character"},
             {"a control character in --lang", "--lang \"$(printf 'd\\033e')\"", "", 2,
              "control character"},
             {"a control character in --profile, German",
              "--lang de --profile \"$(printf 'p\\007')\"", "", 2, "Steuerzeichen"},
             {"--gui with --export", "--gui --lang en --export r.csv", "", 2,
              "--gui takes only --profile, --lang and --client-version, not --export"},
             {"--gui with --answers, German", "--lang de --answers a.txt --gui", "", 2,
              "--gui nimmt nur --profile, --lang und --client-version, nicht --answers"},
             {"a settings folder that cannot be made", "--lang en", sBlocked, 1,
              "the settings folder " + (oRoot / "blocked" / "Kestrova" / "Tallyman").string() +
                  " cannot be used: "},
             {"a settings folder that cannot be made, German", "--lang de", sBlocked, 1,
              "der Ordner für die Einstellungen " +
                  (oRoot / "blocked" / "Kestrova" / "Tallyman").string() + " ist nicht nutzbar: "},
         }) {
        SCOPED_TRACE(c.name);
        // The variable given last wins over the fixture's own data folder.
        const auto r =
            host_test::RunShell("LC_ALL= LANG=C.UTF-8 XDG_CONFIG_HOME='" + oRoot.string() + "' " +
                                c.sEnv + "TZ=Europe/Berlin '" TV_TALLYMAN_PATH "' " + c.sArgs);
        EXPECT_EQ(r.exitCode, c.nExit) << r.output;
        EXPECT_NE(r.output.find(c.sSaid), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Connected the add-in"), std::string::npos) << r.output;
    }
    EXPECT_TRUE(fs::is_regular_file(oRoot / "blocked"));
}

} // namespace
