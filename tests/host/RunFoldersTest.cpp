// The note that gives a template its own folders back after a run with --folder: who owns it,
// when it goes, and which template it follows.
#include "host/RunFolders.h"
#include "host/HostTexts.h"
#include "platform/runtime/ReplacingFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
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

// Report definitions written by hand: templates and the folders each reads (as the file is
// written back: no blanks between the elements).
std::string Definitions(const std::string& sFirst, const std::string& sFirstFolders,
                        const std::string& sSecondFolders = "<Folder><EntryID>b</EntryID></Folder>",
                        const std::string& sSecond = "Other")
{
    return "<?xml version=\"1.0\"?>\n<Reports version=\"94\"><Report><Name>" + sFirst +
           "</Name><Folders>" + sFirstFolders + "</Folders></Report><Report><Name>" + sSecond +
           "</Name><Folders>" + sSecondFolders + "</Folders></Report></Reports>\n";
}

const std::string kOwn = "<Folder><EntryID>own</EntryID></Folder>";
const std::string kRun = "<Folder><EntryID>archiv</EntryID></Folder>";
const std::string kRunFolders = "<Folders>" + kRun + "</Folders>";
const std::string kPicked = "<Folder><EntryID>picked</EntryID></Folder>";

// The folders of the template sName in a definitions text, read with plain string search (not
// with the code under test): the text between its Folders tags.
std::string FoldersIn(const std::string& sXml, const std::string& sName)
{
    const auto nName = sXml.find("<Name>" + sName + "</Name>");
    if (nName == std::string::npos)
        return "(no template " + sName + ")";
    if (sXml.compare(sXml.find("<Folders", nName), 10, "<Folders/>") == 0)
        return "";
    const auto nOpen = sXml.find("<Folders>", nName);
    const auto nClose = sXml.find("</Folders>", nOpen);
    return sXml.substr(nOpen + 9, nClose - nOpen - 9);
}

class RunFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host::SetTextLanguage("en");
        oFolder = fs::temp_directory_path() /
                  ("runfolders-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(oFolder);
        fs::create_directories(oFolder);
        oReports = oFolder / "reports.xml";
        WriteAll(oReports, Definitions("Tasks", kOwn));
    }
    void TearDown() override
    {
        host::SetTextLanguage("en");
        fs::remove_all(oFolder);
    }

    // A run of --folder as the host makes it: the note, then the run's folders in the file.
    void StartRun(host::RunFolders& oRun)
    {
        oRun.Keep("Tasks", kRunFolders);
        WriteAll(oReports, Definitions("Tasks", kRun));
        ASSERT_TRUE(fs::exists(host::RunFolders::NoteFile(oReports)));
    }
    bool Noted() const { return fs::exists(host::RunFolders::NoteFile(oReports)); }
    // A start of the host: whatever a note of an ended run asks.
    std::string Start()
    {
        std::ostringstream said;
        host::RunFolders oStart(oReports);
        oStart.Recover(said);
        return said.str();
    }

    fs::path oFolder;
    fs::path oReports;
    std::ostringstream out;
};

TEST_F(RunFoldersTest, TheEndPutsTheOwnFoldersBackAndTheNoteGoes)
{
    host::RunFolders oRun(oReports);
    StartRun(oRun);
    EXPECT_TRUE(oRun.PutBack(out)) << out.str();
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kOwn));
    EXPECT_FALSE(Noted());
    // Once is enough.
    WriteAll(oReports, Definitions("Tasks", kPicked));
    EXPECT_TRUE(oRun.PutBack(out));
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kPicked));
    EXPECT_EQ(out.str(), "");
}

TEST_F(RunFoldersTest, FoldersThePersonPickedStayAndNoStartPutsTheOldOnesBack)
{
    host::RunFolders oRun(oReports);
    StartRun(oRun);
    WriteAll(oReports, Definitions("Tasks", kPicked));
    oRun.Release("Tasks");
    EXPECT_FALSE(Noted());
    EXPECT_TRUE(oRun.PutBack(out));
    EXPECT_EQ(Start(), "");
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kPicked)) << out.str();
}

TEST_F(RunFoldersTest, FoldersPickedForAnotherTemplateLeaveTheNote)
{
    // The person picked folders for "Other" during the run, from the report window or in the
    // template editor (which the host cannot name); "Tasks" still holds the run's.
    for (const std::string sPickedFor : {"Other", ""}) {
        SCOPED_TRACE("picked for \"" + sPickedFor + "\"");
        WriteAll(oReports, Definitions("Tasks", kOwn));
        std::ostringstream said;
        host::RunFolders oRun(oReports);
        StartRun(oRun);
        WriteAll(oReports, Definitions("Tasks", kRun, kPicked));
        oRun.Release(sPickedFor);
        EXPECT_TRUE(Noted());
        EXPECT_TRUE(oRun.PutBack(said)) << said.str();
        EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kOwn, kPicked));
        EXPECT_EQ(said.str(), "");
        EXPECT_FALSE(Noted());
    }
}

TEST_F(RunFoldersTest, FoldersPickedInTheTemplateEditorStayWithoutAWord)
{
    host::RunFolders oRun(oReports);
    StartRun(oRun);
    // The editor's picker gave "Tasks" other folders and its OK saved them.
    oRun.Release("");
    WriteAll(oReports, Definitions("Tasks", kPicked));
    EXPECT_TRUE(oRun.PutBack(out));
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kPicked));
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(Noted());
    EXPECT_EQ(Start(), "");
}

TEST_F(RunFoldersTest, ARenamedTemplateIsFollowed)
{
    {
        host::RunFolders oRun(oReports);
        StartRun(oRun);
        WriteAll(oReports, Definitions("Tasks2", kRun));
        EXPECT_TRUE(oRun.PutBack(out)) << out.str();
        EXPECT_EQ(ReadAll(oReports), Definitions("Tasks2", kOwn));
        EXPECT_FALSE(Noted());
    }
    // The same after a run that was killed: the next start follows it too.
    WriteAll(oReports, Definitions("Tasks", kOwn));
    {
        host::RunFolders oKilled(oReports);
        StartRun(oKilled);
        WriteAll(oReports, Definitions("Tasks2", kRun));
    }
    const std::string sSaid = Start();
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks2", kOwn)) << sSaid;
    EXPECT_NE(sSaid.find("\"Tasks2\" has its own folders again"), std::string::npos) << sSaid;
    EXPECT_FALSE(Noted());
}

TEST_F(RunFoldersTest, OfTheNamesTheOneThatIsNewIsTheRenamedTemplate)
{
    host::RunFolders oRun(oReports);
    StartRun(oRun);
    WriteAll(oReports, Definitions("Other", kPicked, kRun, "Tasks2"));
    EXPECT_TRUE(oRun.PutBack(out)) << out.str();
    EXPECT_EQ(ReadAll(oReports), Definitions("Other", kPicked, kOwn, "Tasks2"));
}

TEST_F(RunFoldersTest, ATemplateThatCannotBeToldIsSaidAndTheNoteGoes)
{
    host::RunFolders oRun(oReports);
    StartRun(oRun);
    // Renamed, and the other template renamed and given the run's folders in one save: which
    // one it is cannot be told. Neither is changed, and no start tries again.
    WriteAll(oReports, Definitions("Tasks2", kRun, kRun, "Other2"));
    const std::string sNow = ReadAll(oReports);
    EXPECT_TRUE(oRun.PutBack(out));
    EXPECT_NE(out.str().find("\"Tasks\" was renamed"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"Tasks2\", \"Other2\""), std::string::npos) << out.str();
    EXPECT_FALSE(Noted());
    EXPECT_EQ(ReadAll(oReports), sNow);
    EXPECT_EQ(Start(), "");
    EXPECT_EQ(ReadAll(oReports), sNow);
}

TEST_F(RunFoldersTest, ANoteStaysOnlyWhileTheFileCannotBeWrittenAndIsNeverWrittenOver)
{
    {
        host::RunFolders oRun(oReports);
        StartRun(oRun);
        platform::runtime::ReplacingFile::FailNextWriteForTesting();
        EXPECT_FALSE(oRun.PutBack(out));
        EXPECT_NE(out.str().find("\"Tasks\" could not get its own folders back"), std::string::npos)
            << out.str();
    }
    EXPECT_TRUE(Noted());
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kRun));
    // A run of --folder on another template is refused while the note waits: the note stays
    // as it was.
    const std::string sNote = ReadAll(host::RunFolders::NoteFile(oReports));
    {
        host::RunFolders oNext(oReports);
        EXPECT_THROW(oNext.Keep("Other", kRunFolders), std::runtime_error);
        EXPECT_EQ(ReadAll(host::RunFolders::NoteFile(oReports)), sNote);
    }
    // Once the disk takes it, the next start puts the folders back; the one after is quiet.
    const std::string sSaid = Start();
    EXPECT_NE(sSaid.find("\"Tasks\" has its own folders again"), std::string::npos) << sSaid;
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kOwn));
    EXPECT_FALSE(Noted());
    EXPECT_EQ(Start(), "");
}

TEST_F(RunFoldersTest, WithoutDefinitionsThereIsNothingToPutBack)
{
    // A first run on new settings: the window made its template in memory and never saved.
    fs::remove(oReports);
    {
        host::RunFolders oRun(oReports);
        oRun.Keep("(Standard)", kRunFolders);
        EXPECT_TRUE(oRun.PutBack(out));
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(Noted());
    }
    // Saved with the run's folders at exit: the template gets the none it had.
    {
        host::RunFolders oRun(oReports);
        oRun.Keep("(Standard)", kRunFolders);
        WriteAll(oReports, Definitions("(Standard)", kRun));
        EXPECT_TRUE(oRun.PutBack(out));
    }
    EXPECT_EQ(FoldersIn(ReadAll(oReports), "(Standard)"), "");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(Noted());
    EXPECT_EQ(Start(), "");
}

TEST_F(RunFoldersTest, ANoteWithoutTheRunsFoldersIsRemovedUntouched)
{
    // As a host before this one wrote it: the run's folders cannot be told from folders
    // given since, so nothing is put back over them.
    WriteAll(host::RunFolders::NoteFile(oReports),
             "<RunFolders template=\"Tasks\"><Folders>" + kRun + "</Folders></RunFolders>");
    WriteAll(oReports, Definitions("Tasks", kPicked));
    EXPECT_EQ(Start(), "");
    EXPECT_FALSE(Noted());
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kPicked));
}

TEST_F(RunFoldersTest, ANewTemplateUnderTheNameOfADeletedOneKeepsItsFolders)
{
    {
        host::RunFolders oKilled(oReports);
        StartRun(oKilled);
        // Deleted and saved, then killed.
        WriteAll(oReports,
                 Definitions("Other", "<Folder><EntryID>b</EntryID></Folder>", kPicked, "Journal"));
    }
    const std::string sSaid = Start();
    EXPECT_NE(sSaid.find("\"Tasks\" was deleted during the run"), std::string::npos) << sSaid;
    EXPECT_FALSE(Noted());
    // A new template under the old name, with folders of its own: no start touches it.
    WriteAll(oReports, Definitions("Tasks", kPicked));
    EXPECT_EQ(Start(), "");
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kPicked));
}

TEST_F(RunFoldersTest, TheNoteOfARunThatLivesIsLeftToItAndGoesOnceItEnded)
{
    {
        host::RunFolders oRunning(oReports);
        StartRun(oRunning);
        // Another host started on the same settings.
        {
            host::RunFolders oSecond(oReports);
            oSecond.Recover(out);
            EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kRun));
            EXPECT_TRUE(Noted());
            EXPECT_NE(out.str().find("keeps them out of the template"), std::string::npos)
                << out.str();
            // Nor does it note folders of its own meanwhile.
            EXPECT_THROW(oSecond.Keep("Other", kRunFolders), std::runtime_error);
            EXPECT_EQ(ReadAll(host::RunFolders::NoteFile(oReports)).find("\"Other\""),
                      std::string::npos);
            // It ends while the first runs: the borrowed folders are left to their run.
            EXPECT_TRUE(oSecond.PutBack(out));
            EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kRun));
        }
        // The running one ends as if killed: its lock goes with it, its note stays.
    }
    EXPECT_TRUE(Noted());
    const std::string sSaid = Start();
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kOwn)) << sSaid;
    EXPECT_FALSE(Noted());
}

// ---- The template list changed during a --folder run, crossed with every end ----

// One template of a definitions file: its name and its folders.
struct Template
{
    std::string sName;
    std::string sFolders;
};
using Templates = std::vector<Template>;

// The definitions as the add-in writes them: each template's name, a flag, its folders and
// an element after them that no put-back may touch.
std::string Xml(const Templates& vTemplates)
{
    std::string sXml = "<?xml version=\"1.0\"?>\n<Reports version=\"94\">";
    for (const auto& o : vTemplates)
        sXml += "<Report><Name>" + o.sName + "</Name><CountItems>0</CountItems>" +
                (o.sFolders.empty() ? "<Folders/>" : "<Folders>" + o.sFolders + "</Folders>") +
                "<Fields><Field><Key>" + o.sName + "</Key></Field></Fields></Report>";
    return sXml + "</Reports>\n";
}

// The run gives "Tasks" two folders; the add-in may write them in another order.
const std::string kLent = "<Folder><EntryID>archiv</EntryID><StoreID>s2</StoreID></Folder>"
                          "<Folder><EntryID>aufgaben</EntryID><StoreID>s2</StoreID></Folder>";
const std::string kLentTurned = "<Folder><EntryID>aufgaben</EntryID><StoreID>s2</StoreID></Folder>"
                                "<Folder><EntryID>archiv</EntryID><StoreID>s2</StoreID></Folder>";
const std::string kTasksOwn = "<Folder><EntryID>tasks</EntryID><StoreID>s1</StoreID></Folder>";
const std::string kOtherOwn = "<Folder><EntryID>b</EntryID><StoreID>s1</StoreID></Folder>";
const std::string kPickedElsewhere =
    "<Folder><EntryID>journal</EntryID><StoreID>s2</StoreID></Folder>";

// Before the run: the borrowed template, another, and one whose own folders are those the run
// lends (it is the person's and keeps them whatever happens).
const Templates kBefore = {{"Tasks", kTasksOwn}, {"Other", kOtherOwn}, {"Archive", kLent}};

// A state of the file as a save of the run's window wrote it, and the name the borrowed
// template has in it (empty: the window no longer holds it), and the copies made of it during
// the run: they end with its own folders too, as copies made without --folder would.
struct Saved
{
    Templates vTemplates;
    std::string sBorrowed;
    std::vector<std::string> vCopies{};
};

enum class Says
{
    Nothing, ///< a run that ends in its own process says nothing
    Deleted, ///< that the template was deleted
    Kept,    ///< that the template keeps folders given to it since
};

struct Change
{
    const char* sName;
    std::vector<Saved> vSaves; ///< each save during the run, each followed by a look
    Saved oAtExit;             ///< what the window's exit writes
    Says eAtExit;              ///< what an exit says
    Says eAtQuit;              ///< what an end without the exit's save says
};

const Template kArchive{"Archive", kLent};

const std::vector<Change> kChanges = {
    {"rename",
     {{{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}}, "Tasks2"}},
     {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}}, "Tasks2"},
     Says::Nothing,
     Says::Nothing},
    {"delete", {}, {{{"Other", kOtherOwn}, kArchive}, ""}, Says::Deleted, Says::Nothing},
    {"delete after a save",
     {{{{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive, {"New", ""}}, "Tasks"}},
     {{{"Other", kOtherOwn}, kArchive, {"New", ""}}, ""},
     Says::Deleted,
     Says::Nothing},
    {"a new template under the old name",
     {{{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}}, "Tasks2"},
      {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Tasks", ""}}, "Tasks2"}},
     {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Tasks", ""}}, "Tasks2"},
     Says::Nothing,
     Says::Nothing},
    {"renamed, and a new template under the old name, seen in one save",
     {{{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Tasks", ""}}, "Tasks2"}},
     {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Tasks", ""}}, "Tasks2"},
     Says::Nothing,
     Says::Nothing},
    {"deleted, and a new template under the old name",
     {{{{"Other", kOtherOwn}, kArchive, {"Tasks", ""}}, ""}},
     {{{"Other", kOtherOwn}, kArchive, {"Tasks", ""}}, ""},
     Says::Kept,
     Says::Kept},
    {"two renames",
     {{{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}}, "Tasks2"},
      {{kArchive, {"Tasks2", kLent}, {"Other2", kOtherOwn}}, "Tasks2"}},
     {{kArchive, {"Tasks2", kLent}, {"Other2", kOtherOwn}}, "Tasks2"},
     Says::Nothing,
     Says::Nothing},
    {"two renames, the other first",
     {{{{"Tasks", kLent}, kArchive, {"Other2", kOtherOwn}}, "Tasks"},
      {{kArchive, {"Other2", kOtherOwn}, {"Tasks2", kLent}}, "Tasks2"}},
     {{kArchive, {"Other2", kOtherOwn}, {"Tasks2", kLent}}, "Tasks2"},
     Says::Nothing,
     Says::Nothing},
    {"rename and add",
     {{{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}}, "Tasks2"},
      {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"New", ""}}, "Tasks2"}},
     {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"New", ""}}, "Tasks2"},
     Says::Nothing,
     Says::Nothing},
    {"copy",
     {{{{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive, {"Copy", kLent}}, "Tasks", {"Copy"}}},
     {{{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive, {"Copy", kLent}}, "Tasks", {"Copy"}},
     Says::Nothing,
     Says::Nothing},
    {"copy, then rename the template and the copy",
     {{{{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive, {"Copy", kLent}}, "Tasks", {"Copy"}},
      {{{"Other", kOtherOwn}, kArchive, {"Copy", kLent}, {"Tasks2", kLent}}, "Tasks2", {"Copy"}},
      {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Copy2", kLent}}, "Tasks2", {"Copy2"}}},
     {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Copy2", kLent}}, "Tasks2", {"Copy2"}},
     Says::Nothing,
     Says::Nothing},
    {"copy, then delete the template",
     {{{{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive, {"Copy", kLent}}, "Tasks", {"Copy"}},
      {{{"Other", kOtherOwn}, kArchive, {"Copy", kLent}, {"New", ""}}, "", {"Copy"}}},
     {{{"Other", kOtherOwn}, kArchive, {"Copy", kLent}, {"New", ""}}, "", {"Copy"}},
     Says::Deleted,
     Says::Deleted},
    {"rename, then a copy under the old name",
     {{{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}}, "Tasks2"},
      {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Tasks", kLent}}, "Tasks2", {"Tasks"}}},
     {{{"Other", kOtherOwn}, kArchive, {"Tasks2", kLent}, {"Tasks", kLent}}, "Tasks2", {"Tasks"}},
     Says::Nothing,
     Says::Nothing},
    {"the run's folders written in another order",
     {{{{"Tasks", kLentTurned}, {"Other", kOtherOwn}, kArchive}, "Tasks"}},
     {{{"Tasks", kLentTurned}, {"Other", kOtherOwn}, kArchive}, "Tasks"},
     Says::Nothing,
     Says::Nothing},
    {"another host picked folders for it",
     {{{{"Tasks", kPickedElsewhere}, {"Other", kOtherOwn}, kArchive}, ""}},
     // The window's own save at exit writes what it holds, the run's folders.
     {{{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive}, "Tasks"},
     Says::Nothing,
     Says::Kept},
};

enum class End
{
    Exit,       ///< the window's exit saves, then the run puts back
    Quit,       ///< no save; the run puts back
    EndOfInput, ///< as quit, for the file
    Signal,     ///< the signal's handler and the run's own end put back at once
    Kill,       ///< no put-back at all; the next start does it
};

// What the file should hold at the end: the state as saved, with the borrowed template's
// folders taken from the definitions as they were before the run.
std::string Expected(const Saved& oSaved)
{
    const std::string sBefore = Xml(kBefore);
    Templates vEnd = oSaved.vTemplates;
    for (auto& o : vEnd)
        if (o.sName == oSaved.sBorrowed || std::find(oSaved.vCopies.begin(), oSaved.vCopies.end(),
                                                     o.sName) != oSaved.vCopies.end())
            o.sFolders = FoldersIn(sBefore, "Tasks");
    return Xml(vEnd);
}

TEST_F(RunFoldersTest, EveryChangeOfTheTemplatesMeetsEveryEnd)
{
    for (const char* sLanguage : {"en", "de"})
        for (const auto& oChange : kChanges)
            for (const End eEnd : {End::Exit, End::Quit, End::EndOfInput, End::Signal, End::Kill}) {
                SCOPED_TRACE(std::string(sLanguage) + ", " + oChange.sName + ", end " +
                             std::to_string(static_cast<int>(eEnd)));
                host::SetTextLanguage(sLanguage);
                fs::remove(host::RunFolders::NoteFile(oReports));
                WriteAll(oReports, Xml(kBefore));
                std::ostringstream said;
                Saved oLast{kBefore, "Tasks"};
                std::string sAtEnd;
                {
                    host::RunFolders oRun(oReports);
                    oRun.Keep("Tasks", "<Folders>" + kLent + "</Folders>");
                    for (const auto& oSave : oChange.vSaves) {
                        WriteAll(oReports, Xml(oSave.vTemplates));
                        oRun.Look(said);
                        oLast = oSave;
                    }
                    if (eEnd == End::Exit) {
                        WriteAll(oReports, Xml(oChange.oAtExit.vTemplates));
                        oLast = oChange.oAtExit;
                    }
                    if (eEnd == End::Signal) {
                        std::ostringstream saidByHandler;
                        std::thread oHandler([&] { oRun.PutBack(saidByHandler); });
                        EXPECT_TRUE(oRun.PutBack(said));
                        oHandler.join();
                        said << saidByHandler.str();
                    } else if (eEnd != End::Kill) {
                        EXPECT_TRUE(oRun.PutBack(said));
                    }
                }
                if (eEnd == End::Kill)
                    sAtEnd = Start();
                else
                    sAtEnd = said.str();
                EXPECT_EQ(ReadAll(oReports), Expected(oLast)) << sAtEnd;
                EXPECT_FALSE(Noted());
                // The next start is quiet and changes nothing.
                const std::string sBefore = ReadAll(oReports);
                EXPECT_EQ(Start(), "");
                EXPECT_EQ(ReadAll(oReports), sBefore);

                const Says eSays = eEnd == End::Exit ? oChange.eAtExit : oChange.eAtQuit;
                const bool bGerman = std::string(sLanguage) == "de";
                if (eSays == Says::Deleted) {
                    EXPECT_NE(sAtEnd.find(bGerman ? "\"Tasks\" wurde während des Laufs gelöscht"
                                                  : "\"Tasks\" was deleted during the run"),
                              std::string::npos)
                        << sAtEnd;
                } else if (eSays == Says::Kept) {
                    EXPECT_NE(sAtEnd.find(bGerman ? "\"Tasks\" behält die Ordner"
                                                  : "\"Tasks\" keeps the folders"),
                              std::string::npos)
                        << sAtEnd;
                } else if (eEnd != End::Kill) {
                    EXPECT_EQ(sAtEnd, "");
                } else if (Expected(oLast) != Xml(oLast.vTemplates)) {
                    EXPECT_NE(sAtEnd.find(bGerman ? "hat wieder ihre eigenen Ordner"
                                                  : "has its own folders again"),
                              std::string::npos)
                        << sAtEnd;
                }
            }
}

// ---- Two hosts on one settings folder ----

TEST_F(RunFoldersTest, AnotherHostsSaveDoesNotKeepTheBorrowedFolders)
{
    struct Case
    {
        const char* sName;
        bool bSecondSavesBeforeFirstEnds;
        bool bSecondEndsWithExit; // else: it edits another template and quits
    };
    for (const Case& oCase : {Case{"first ends, second exits", false, true},
                              Case{"first ends, second edits another and quits", false, false},
                              Case{"second saves meanwhile, then exits", true, true}})
        for (const char* sLanguage : {"en", "de"}) {
            SCOPED_TRACE(std::string(oCase.sName) + ", " + sLanguage);
            host::SetTextLanguage(sLanguage);
            WriteAll(oReports, Xml(kBefore));
            const Templates vLent = {{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive};
            const Templates vEdited = {{"Tasks", kLent}, {"Other", kPickedElsewhere}, kArchive};
            std::ostringstream saidFirst;
            std::ostringstream saidSecond;
            host::RunFolders oSecond(oReports);
            {
                // A runs --folder and confirms the template manager: the file holds its folders.
                host::RunFolders oFirst(oReports);
                oFirst.Keep("Tasks", "<Folders>" + kLent + "</Folders>");
                WriteAll(oReports, Xml(vLent));
                oFirst.Look(saidFirst);
                // B starts on the same settings and reads the templates as they are now.
                oSecond.Recover(saidSecond);
                if (oCase.bSecondSavesBeforeFirstEnds) {
                    WriteAll(oReports, Xml(vLent));
                    oSecond.Look(saidSecond);
                    EXPECT_EQ(ReadAll(oReports), Xml(vLent));
                }
                // A ends with exit.
                WriteAll(oReports, Xml(vLent));
                EXPECT_TRUE(oFirst.PutBack(saidFirst));
                EXPECT_EQ(saidFirst.str(), "");
            }
            EXPECT_EQ(ReadAll(oReports), Xml(kBefore));
            if (oCase.bSecondEndsWithExit) {
                WriteAll(oReports, Xml(vLent));
            } else {
                WriteAll(oReports, Xml(vEdited));
                oSecond.Look(saidSecond);
            }
            EXPECT_TRUE(oSecond.PutBack(saidSecond));
            const std::string sBefore = Xml(kBefore);
            const std::string sNow = ReadAll(oReports);
            EXPECT_EQ(FoldersIn(sNow, "Tasks"), FoldersIn(sBefore, "Tasks")) << saidSecond.str();
            EXPECT_EQ(FoldersIn(sNow, "Other"),
                      oCase.bSecondEndsWithExit ? FoldersIn(sBefore, "Other") : kPickedElsewhere);
            EXPECT_EQ(FoldersIn(sNow, "Archive"), FoldersIn(sBefore, "Archive"));
            const bool bGerman = std::string(sLanguage) == "de";
            EXPECT_NE(saidSecond.str().find(bGerman ? "übernimmt sie nicht in die Vorlage"
                                                    : "keeps them out of the template"),
                      std::string::npos)
                << saidSecond.str();
            EXPECT_NE(saidSecond.str().find(bGerman ? "\"Tasks\" hat wieder ihre eigenen Ordner"
                                                    : "\"Tasks\" has its own folders again"),
                      std::string::npos)
                << saidSecond.str();
            EXPECT_EQ(Start(), "");
        }
}

TEST_F(RunFoldersTest, APickOfAnotherHostIsNotUndoneByTheRunsEnd)
{
    WriteAll(oReports, Xml(kBefore));
    host::RunFolders oFirst(oReports);
    oFirst.Keep("Tasks", "<Folders>" + kLent + "</Folders>");
    WriteAll(oReports, Xml({{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive}));
    {
        // B picks folders for the template and ends with exit.
        host::RunFolders oSecond(oReports);
        oSecond.Recover(out);
        oSecond.Release("Tasks");
        WriteAll(oReports, Xml({{"Tasks", kPickedElsewhere}, {"Other", kOtherOwn}, kArchive}));
        EXPECT_TRUE(oSecond.PutBack(out));
    }
    // A ends with quit.
    std::ostringstream said;
    EXPECT_TRUE(oFirst.PutBack(said));
    EXPECT_EQ(FoldersIn(ReadAll(oReports), "Tasks"), kPickedElsewhere);
    EXPECT_NE(said.str().find("\"Tasks\" keeps the folders"), std::string::npos) << said.str();
    EXPECT_FALSE(Noted());
    EXPECT_EQ(Start(), "");
}

TEST_F(RunFoldersTest, AKilledRunsNoteIsSettledByTheHostThatOutlivesIt)
{
    WriteAll(oReports, Xml(kBefore));
    host::RunFolders oSecond(oReports);
    {
        host::RunFolders oKilled(oReports);
        oKilled.Keep("Tasks", "<Folders>" + kLent + "</Folders>");
        WriteAll(oReports, Xml({{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive}));
        oSecond.Recover(out);
    }
    // B's next save (its memory holds the run's folders) and its look after it.
    WriteAll(oReports, Xml({{"Tasks", kLent}, {"Other", kOtherOwn}, kArchive}));
    oSecond.Look(out);
    EXPECT_EQ(ReadAll(oReports), Xml(kBefore)) << out.str();
    EXPECT_FALSE(Noted());
    EXPECT_TRUE(oSecond.PutBack(out));
    EXPECT_EQ(Start(), "");
}

} // namespace
