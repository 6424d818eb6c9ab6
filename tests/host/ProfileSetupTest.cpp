#include "host/ProfileSetup.h"
#include "host/ProfileLock.h"

#include "ChangedOnOpen.h"
#include "FailingDisk.h"
#include "host/HostSession.h"
#include "host/HostTexts.h"
#include "platform/locale/Locale.h"
#include "platform/mapi/CurrentProfile.h"
#include "platform/mapi/Message.h"
#include "platform/mapi/Recipient.h"
#include "platform/mapi/Recipients.h"
#include "platform/mapi/Session.h"
#include "platform/store/Profile.h"
#include "platform/win/FileComponent.h"
#include "tests/platform/PipeOpener.h"
#include "tests/platform/store/StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ProfileSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "Europe/Berlin", 1);
        std::string sTemplate = (fs::temp_directory_path() / "tvhost-XXXXXX").string();
        ASSERT_NE(mkdtemp(sTemplate.data()), nullptr);
        oRoot = sTemplate;
        setenv("XDG_CONFIG_HOME", oRoot.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(oRoot, ec);
    }
    fs::path oRoot;
};

TEST_F(ProfileSetupTest, SampleProfileLivesInTheUserDataFolder)
{
    EXPECT_EQ(host::SampleProfileFolder(), oRoot / "Kestrova" / "Tallyman" / "SampleProfile");
}

// The home folder of this process's account, read from the password file by hand.
std::string PasswdHome()
{
    std::ifstream oPasswd("/etc/passwd");
    const std::string sUid = std::to_string(::getuid());
    for (std::string sLine; std::getline(oPasswd, sLine);) {
        std::vector<std::string> vFields;
        std::size_t start = 0;
        for (std::size_t at; (at = sLine.find(':', start)) != std::string::npos; start = at + 1)
            vFields.push_back(sLine.substr(start, at - start));
        vFields.push_back(sLine.substr(start));
        if (vFields.size() >= 6 && vFields[2] == sUid)
            return vFields[5];
    }
    return {};
}

// Sets or unsets a variable for one scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* pName, const char* pValue) : m_pName(pName)
    {
        if (const char* pOld = std::getenv(pName))
            m_oOld = pOld;
        pValue ? setenv(pName, pValue, 1) : unsetenv(pName);
    }
    ~ScopedVariable() { m_oOld ? setenv(m_pName, m_oOld->c_str(), 1) : unsetenv(m_pName); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_pName;
    std::optional<std::string> m_oOld;
};

TEST_F(ProfileSetupTest, TheSettingsFolderFollowsTheXdgRulesAndIsNeverTheTemporaryFolder)
{
    const std::string sXdg = (oRoot / "cfg").string();
    const std::string sHome = (oRoot / "home").string();
    const std::string sTmp = (oRoot / "tmp").string();
    const std::string sPasswd = PasswdHome();
    ASSERT_FALSE(sPasswd.empty());
    struct Case
    {
        const char* pXdg;
        const char* pHome;
        std::string sExpected;
    };
    const std::vector<Case> vCases = {
        {sXdg.c_str(), sHome.c_str(), sXdg + "/Kestrova/Tallyman"},
        {nullptr, sHome.c_str(), sHome + "/.config/Kestrova/Tallyman"},
        {"", sHome.c_str(), sHome + "/.config/Kestrova/Tallyman"},
        {"relative", sHome.c_str(), sHome + "/.config/Kestrova/Tallyman"},
        {nullptr, nullptr, sPasswd + "/.config/Kestrova/Tallyman"},
        {nullptr, "", sPasswd + "/.config/Kestrova/Tallyman"},
    };
    const ScopedVariable oTmp("TMPDIR", sTmp.c_str());
    for (const auto& c : vCases) {
        const ScopedVariable oXdg("XDG_CONFIG_HOME", c.pXdg);
        const ScopedVariable oHome("HOME", c.pHome);
        SCOPED_TRACE(std::string(c.pXdg ? c.pXdg : "(unset)") + " " +
                     (c.pHome ? c.pHome : "(unset)"));
        EXPECT_EQ(host::SettingsFolder().lexically_normal(),
                  fs::path(c.sExpected).lexically_normal());
        EXPECT_EQ(host::SampleProfileFolder(), host::SettingsFolder() / "SampleProfile");
        EXPECT_NE(host::SettingsFolder().string().rfind(sTmp, 0), 0U);
        // The add-in's data folder is the same one (made here only inside the test's folder).
        if (c.sExpected.rfind(oRoot.string(), 0) == 0) {
            EXPECT_EQ(fs::path(platform::win::FileComponent().folder(
                                   platform::win::FileComponent::kUserDataFolder, "Tallyman"))
                          .lexically_normal(),
                      (host::SettingsFolder() / "").lexically_normal());
        }
    }
}

TEST_F(ProfileSetupTest, ASettingsFolderThatCannotBeMadeIsToldInTheRunsLanguage)
{
    // A file stands where the folder's parent would be: it cannot be made, also by root.
    std::ofstream(oRoot / "blocked") << "x";
    const ScopedVariable oXdg("XDG_CONFIG_HOME", (oRoot / "blocked").c_str());
    for (const auto& [sLanguage, sWords] : std::vector<std::pair<std::string, std::string>>{
             {"en", "cannot be used"}, {"de", "ist nicht nutzbar"}}) {
        host::SetTextLanguage(sLanguage);
        platform::locale::SetCurrent(sLanguage == "de" ? "de-DE" : "en-US");
        try {
            host::MakeSettingsFolder();
            ADD_FAILURE() << "made";
        } catch (const std::runtime_error& e) {
            const std::string sWhy = e.what();
            EXPECT_NE(sWhy.find(sWords), std::string::npos) << sWhy;
            EXPECT_NE(sWhy.find((oRoot / "blocked" / "Kestrova" / "Tallyman").string()),
                      std::string::npos)
                << sWhy;
            EXPECT_EQ(sWhy.find("filesystem error"), std::string::npos) << sWhy;
        }
    }
    host::SetTextLanguage("en");
    platform::locale::SetCurrent("en-US");
    EXPECT_TRUE(fs::is_regular_file(oRoot / "blocked"));
}

TEST_F(ProfileSetupTest, DefinitionsThatAreNoFileAreUnreadableAndAPipeIsNotOpened)
{
    host::MakeSettingsFolder();
    const fs::path oFile = host::SettingsFolder() / "reports.xml";
    struct Case
    {
        const char* sWhat;
        std::function<void()> fnMake;
        bool bUnreadable;
    };
    const Case cases[] = {
        {"missing", [] {}, false},
        {"a file", [&] { std::ofstream(oFile) << "<Reports/>"; }, false},
        {"a folder", [&] { fs::create_directory(oFile); }, true},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(oFile.c_str(), 0600), 0); }, true},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", oFile); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        fs::remove_all(oFile);
        c.fnMake();
        const platformtest::PipeOpener oOpener(oFile.string());
        EXPECT_EQ(host::DefinitionsUnreadable(), c.bUnreadable);
    }
    fs::remove_all(oFile);
}

TEST_F(ProfileSetupTest, GeneratesOnceAndLeavesNoWorkFolder)
{
    const auto oFolder = host::SampleProfileFolder();
    EXPECT_TRUE(host::EnsureSampleProfile(oFolder));
    EXPECT_TRUE(platform::store::Profile::Exists(oFolder));
    EXPECT_NE(platform::store::Profile::Open(oFolder), nullptr);
    EXPECT_FALSE(host::EnsureSampleProfile(oFolder));
    int nEntries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(oFolder.parent_path()))
        ++nEntries;
    EXPECT_EQ(nEntries, 1);
}

TEST_F(ProfileSetupTest, AKilledFirstStartsWorkFolderGoesAtTheNextStart)
{
    const auto oFolder = host::SampleProfileFolder();
    fs::create_directories(oFolder.parent_path());
    // A process that has ended, and one still at work (this one).
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const auto oDead = oFolder.parent_path() / ("SampleProfile.new-" + std::to_string(ended));
    const auto oAlive = oFolder.parent_path() / ("SampleProfile.new-" + std::to_string(getppid()));
    const auto oOther = oFolder.parent_path() / "SampleProfile.new-mine";
    for (const auto& oWork : {oDead, oAlive, oOther}) {
        fs::create_directories(oWork);
        std::ofstream(oWork / "store1.db") << "half";
    }
    EXPECT_TRUE(host::EnsureSampleProfile(oFolder));
    EXPECT_FALSE(fs::exists(oDead));
    EXPECT_TRUE(fs::exists(oAlive));
    EXPECT_TRUE(fs::exists(oOther));
    // One left while another start made the profile goes at a later start too.
    fs::create_directories(oDead);
    EXPECT_FALSE(host::EnsureSampleProfile(oFolder));
    EXPECT_FALSE(fs::exists(oDead));
}

TEST_F(ProfileSetupTest, TwoFirstStartsAtOnceBothEndWithTheProfile)
{
    const auto oFolder = host::SampleProfileFolder();
    // Two processes make the profile at the same instant; the slower finds the quicker one's.
    std::vector<pid_t> vChildren;
    for (int i = 0; i < 2; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                host::EnsureSampleProfile(oFolder);
                ::_exit(platform::store::Profile::Exists(oFolder) ? 0 : 2);
            } catch (...) {
                ::_exit(1);
            }
        }
        vChildren.push_back(child);
    }
    for (const pid_t child : vChildren) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    int nEntries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(oFolder.parent_path()))
        ++nEntries;
    EXPECT_EQ(nEntries, 1);
}

TEST_F(ProfileSetupTest, SampleProfileCarriesAMailTemplate)
{
    const auto oFolder = host::SampleProfileFolder();
    ASSERT_TRUE(host::EnsureSampleProfile(oFolder, {}, {}, "en"));
    const auto oTemplate = host::SampleMailTemplate(oFolder);
    ASSERT_TRUE(fs::is_regular_file(oTemplate));
    platform::mapi::SetCurrentProfile(oFolder.string());
    auto oSession = std::make_shared<platform::mapi::Session>();
    oSession->Logon();
    auto oMail = oSession->GetMessageFromMsgFile(oTemplate.string());
    EXPECT_EQ(oMail->Subject(), "Report");
    EXPECT_NE(oMail->Body().find("[@kestrova report]"), std::string::npos);
    EXPECT_NE(oMail->RTFBody().find("[@kestrova report]"), std::string::npos);
    ASSERT_EQ(oMail->GetRecipients()->Count(), 1);
    EXPECT_EQ(oMail->GetRecipients()->Item(1)->Address(), "team@kestrova.example");
    oSession->Logoff();
    platform::mapi::SetCurrentProfile("");
}

TEST_F(ProfileSetupTest, FolderWithOtherFilesIsLeftAlone)
{
    const auto oFolder = oRoot / "NotAProfile";
    fs::create_directories(oFolder);
    std::ofstream(oFolder / "notes.txt") << "mine";
    EXPECT_THROW(host::EnsureSampleProfile(oFolder), std::runtime_error);
    std::ifstream oIn(oFolder / "notes.txt");
    std::string s;
    oIn >> s;
    EXPECT_EQ(s, "mine");
}

TEST_F(ProfileSetupTest, AProfileIsHeldByOneHostAndALockFileAloneHoldsNothing)
{
    const std::string sProfile = oRoot.string();
    // A lock file left by a host that died (its id is stale): the profile opens.
    std::ofstream(host::ProfileLock::FilePath(sProfile)) << "999999999\n";
    {
        const host::ProfileLock oFirst(sProfile);
        try {
            const host::ProfileLock oSecond(sProfile);
            ADD_FAILURE() << "a second claim on the profile was granted";
        } catch (const std::runtime_error& e) {
            const std::string sMessage = e.what();
            EXPECT_NE(sMessage.find(sProfile), std::string::npos) << sMessage;
            EXPECT_NE(sMessage.find("process " + std::to_string(getpid())), std::string::npos)
                << sMessage;
        }
    }
    // Let go with its holder.
    EXPECT_NO_THROW(host::ProfileLock{sProfile});
    EXPECT_THROW(host::ProfileLock{(oRoot / "missing").string()}, std::runtime_error);
}

// A store that cannot be opened at the start is told by its cause, in the run's language: a
// file another program holds or a disk that fails to read is no damaged store, and whoever
// believed so would restore or delete a good one.
TEST_F(ProfileSetupTest, AStoreThatCannotBeOpenedIsToldByItsCauseInTheRunsLanguage)
{
    namespace st = platform::store;
    const fs::path oProfile = oRoot / "profile";
    {
        const auto oMade = st::Profile::Create(oProfile);
        oMade->CreateStore("S", st::StoreKind::UnicodePersonal);
    }
    const fs::path oStore = oProfile / st::Profile::Open(oProfile)->StoreFiles().at(0).second;
    std::ifstream oIn(oStore, std::ios::binary);
    const std::string sWhole{std::istreambuf_iterator<char>(oIn), {}};
    oIn.close();
    const std::string sFile = oStore.string();
    struct Case
    {
        const char* name;
        std::function<std::function<void()>()> fnBreak; // answers what mends it
        std::string sEnglish;
        std::string sGerman;
    };
    const auto fnKeep = [] { return std::function<void()>([] {}); };
    const std::vector<Case> vCases = {
        {"in use by another program",
         [&] {
             // Another connection holds the file exclusively, as another program would.
             auto pHolder = std::make_shared<sqlite3*>(nullptr);
             EXPECT_EQ(sqlite3_open(oStore.c_str(), pHolder.get()), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(*pHolder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             return std::function<void()>([pHolder] { sqlite3_close(*pHolder); });
         },
         "its file " + sFile +
             " is in use by another program; try again when that program lets go of it.",
         "Seine Datei " + sFile +
             " wird von einem anderen Programm benutzt; versuchen Sie es erneut, wenn dieses "
             "Programm sie freigibt."},
        {"a read error of the disk",
         [&] {
             auto pDisk = std::make_shared<host_test::FailingDisk>(oStore, EIO);
             return std::function<void()>([pDisk]() mutable { pDisk.reset(); });
         },
         "its file " + sFile + " cannot be read: the disk reports a read error (",
         "Seine Datei " + sFile +
             " kann nicht gelesen werden: Der Datenträger meldet einen "
             "Lesefehler ("},
        {"a full disk",
         [&] {
             auto pDisk = std::make_shared<host_test::FailingDisk>(oStore, ENOSPC);
             return std::function<void()>([pDisk]() mutable { pDisk.reset(); });
         },
         "\"" + sFile + "\" cannot be written: there is no space left on the disk",
         "\"" + sFile +
             "\" kann nicht geschrieben werden: auf dem Datenträger ist kein Platz "
             "mehr frei"},
        {"damaged",
         [&] {
             std::ofstream(oStore, std::ios::binary) << std::string(8192, 'x');
             return fnKeep();
         },
         "its file " + sFile + " is damaged or holds no store: SQLite reports on \"" + sFile +
             "\": file is not a database.",
         "Seine Datei " + sFile +
             " ist beschädigt oder enthält keinen Speicher: SQLite meldet "
             "zu \"" +
             sFile + "\": file is not a database."},
        // What the store found is said, by the file's name.
        {"a kind of store there is not",
         [&] {
             sqlite3* pDb = nullptr;
             EXPECT_EQ(sqlite3_open(oStore.c_str(), &pDb), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(pDb, "UPDATE meta SET value = 'x' WHERE key = 'kind'", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(pDb);
             return fnKeep();
         },
         "its file " + sFile + " is damaged or holds no store: the store file \"" + sFile +
             "\" names the kind of store \"x\", which does not exist.",
         "Seine Datei " + sFile +
             " ist beschädigt oder enthält keinen Speicher: die "
             "Speicherdatei \"" +
             sFile + "\" nennt die Speicherart \"x\", die es nicht gibt."},
        {"missing",
         [&] {
             fs::remove(oStore);
             return fnKeep();
         },
         "\"" + sFile + "\" cannot be read: it or its folder does not exist",
         "\"" + sFile + "\" kann nicht gelesen werden: die Datei oder ihr Ordner existiert nicht"},
        {"a folder",
         [&] {
             fs::remove(oStore);
             fs::create_directory(oStore);
             return std::function<void()>([&] { fs::remove(oStore); });
         },
         "\"" + sFile + "\" cannot be read: it is a folder",
         "\"" + sFile + "\" kann nicht gelesen werden: es ist ein Ordner"},
        // Whole when looked at, changed by another program as the store opens it.
        {"gone after it was looked at",
         [&] {
             auto pChange =
                 std::make_shared<host_test::ChangedOnOpen>(oStore, [&] { fs::remove(oStore); });
             return std::function<void()>([pChange]() mutable {
                 EXPECT_TRUE(pChange->Made());
                 pChange.reset();
             });
         },
         "\"" + sFile + "\" cannot be read: it or its folder does not exist",
         "\"" + sFile + "\" kann nicht gelesen werden: die Datei oder ihr Ordner existiert nicht"},
        {"a folder in its place after it was looked at",
         [&] {
             auto pChange = std::make_shared<host_test::ChangedOnOpen>(oStore, [&] {
                 fs::remove(oStore);
                 fs::create_directory(oStore);
             });
             return std::function<void()>([pChange, &oStore]() mutable {
                 EXPECT_TRUE(pChange->Made());
                 pChange.reset();
                 fs::remove(oStore);
             });
         },
         "\"" + sFile + "\" cannot be read: it is a folder",
         "\"" + sFile + "\" kann nicht gelesen werden: es ist ein Ordner"},
    };
    for (const auto& c : vCases) {
        for (const char* sLanguage : {"en", "de"}) {
            SCOPED_TRACE(std::string(c.name) + " " + sLanguage);
            host::SetTextLanguage(sLanguage);
            platform::locale::SetCurrent(std::string(sLanguage) == "de" ? "de-DE" : "en-US");
            const auto fnMend = c.fnBreak();
            std::string sWhy;
            try {
                host::CheckProfileOpens(oProfile);
            } catch (const std::runtime_error& e) {
                sWhy = e.what();
            }
            fnMend();
            const std::string& sExpected = sLanguage[0] == 'd' ? c.sGerman : c.sEnglish;
            EXPECT_NE(sWhy.find(sExpected), std::string::npos) << sWhy;
            // Damage is said only of a damaged file.
            for (const char* sWord : {"damaged", "beschädigt"})
                EXPECT_EQ(sWhy.find(sWord) == std::string::npos,
                          sExpected.find(sWord) == std::string::npos)
                    << sWhy;
            std::ofstream(oStore, std::ios::binary) << sWhole;
        }
    }
    host::SetTextLanguage("en");
    platform::locale::SetCurrent("en-US");
    // Whole again: it opens.
    EXPECT_NO_THROW(host::CheckProfileOpens(oProfile));
}

// A store file whose index another program defined otherwise, which this run cannot write:
// the start names the index and says that a file it can write is mended when it opens.
TEST_F(ProfileSetupTest, AMisdefinedIndexOfAFileThatCannotBeWrittenIsNamed)
{
    namespace st = platform::store;
    const fs::path oProfile = oRoot / "profile";
    {
        const auto oMade = st::Profile::Create(oProfile);
        oMade->CreateStore("S", st::StoreKind::UnicodePersonal);
    }
    const fs::path oStore = oProfile / st::Profile::Open(oProfile)->StoreFiles().at(0).second;
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(oStore.c_str(), &pDb), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(pDb,
                           "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                           "replace(sql, '(folder_id, kind, id)', '(kind, folder_id, id)') "
                           "WHERE name = 'items_folder'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(pDb);
    const st::test::ReadOnlyFile oUnwritable(oStore);
    if (!oUnwritable.Held())
        GTEST_SKIP() << "no file can be made read-only here";
    for (const auto& [sLanguage, sExpected] :
         {std::pair<std::string, std::string>{
              "en", "its file " + oStore.string() +
                        " is damaged or holds no store: the index \"items_folder\" is defined "
                        "otherwise than by the store; the store makes it anew when it opens a "
                        "file it can write, and this one it cannot."},
          {"de", "Seine Datei " + oStore.string() +
                     " ist beschädigt oder enthält keinen Speicher: der Index \"items_folder\" "
                     "ist anders definiert als vom Speicher; der Speicher legt ihn beim Öffnen "
                     "neu an, wenn er die Datei schreiben kann, und diese kann er nicht "
                     "schreiben."}}) {
        SCOPED_TRACE(sLanguage);
        host::SetTextLanguage(sLanguage);
        platform::locale::SetCurrent(sLanguage == "de" ? "de-DE" : "en-US");
        try {
            host::CheckProfileOpens(oProfile);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(sExpected), std::string::npos) << e.what();
        }
    }
    host::SetTextLanguage("en");
    platform::locale::SetCurrent("en-US");
}

} // namespace
