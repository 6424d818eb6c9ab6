// Where the temporary folder of a print is made, whatever TMPDIR holds.
#include "platform/printing/detail/PrintFolder.h"
#include "platform/locale/Locale.h"
#include "platform/runtime/Error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::printing::detail {
namespace {

namespace fs = std::filesystem;

// Sets TMPDIR (or removes it) for the scope, and puts back what was there.
class TemporaryVariable
{
public:
    explicit TemporaryVariable(const std::optional<std::string>& value)
    {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        if (value)
            ::setenv("TMPDIR", value->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~TemporaryVariable()
    {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TemporaryVariable(const TemporaryVariable&) = delete;
    TemporaryVariable& operator=(const TemporaryVariable&) = delete;

private:
    std::optional<std::string> old_;
};

TEST(PrintFolderTest, IsMadeWhereTmpdirSaysAndUnderTmpWhenItSaysNothing)
{
    const fs::path own = fs::path("/tmp") / ("tvprintfolder" + std::to_string(::getpid()));
    fs::create_directories(own);
    struct Case
    {
        const char* what;
        std::optional<std::string> tmpdir;
        fs::path expected; // the folder the print's folder is made in
    };
    // The folders as the shell's tools (mktemp) take the variable.
    const Case cases[] = {
        {"unset", std::nullopt, "/tmp"},
        {"empty", std::string(), "/tmp"},
        {"a folder", own.string(), own},
        {"a folder with a slash at its end", own.string() + "/", own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TemporaryVariable variable(c.tmpdir);
        fs::path made;
        {
            const PrintFolder folder("tvprint");
            made = folder.path();
            EXPECT_EQ(fs::path(made).lexically_normal().parent_path(), c.expected);
            EXPECT_EQ(made.filename().string().rfind("tvprint-", 0), 0u) << made;
            struct stat st
            {
            };
            ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
        EXPECT_FALSE(fs::exists(made));
    }
    fs::remove_all(own);
}

// A TMPDIR that names no folder is what the person mends: the failure names the variable and
// what it names, in the run's language.
TEST(PrintFolderTest, ATmpdirThatNamesNoFolderIsNamedInTheFailure)
{
    const fs::path own = fs::path("/tmp") / ("tvnowhere" + std::to_string(::getpid()));
    fs::create_directories(own);
    std::ofstream(own / "file") << "no folder";
    const std::string missing = (own / "gone").string();
    const std::string deeper = (own / "gone/x").string();
    const std::string file = (own / "file").string();
    struct Case
    {
        std::string tmpdir;
        const char* locale;
        std::string said;
    };
    const Case cases[] = {
        {missing, "en-US",
         "TMPDIR names \"" + missing +
             "\", a folder that does not exist; set TMPDIR to a folder that exists, or unset it."},
        {missing, "de-DE",
         "TMPDIR nennt „" + missing +
             "“, einen Ordner, den es nicht gibt; setzen Sie TMPDIR auf einen vorhandenen Ordner, "
             "oder entfernen Sie es."},
        {deeper, "en-US", "TMPDIR names \"" + deeper + "\", a folder that does not exist"},
        {file, "en-US", "TMPDIR names \"" + file + "\", which is not a folder; set TMPDIR"},
        {file, "de-DE", "TMPDIR nennt „" + file + "“, das kein Ordner ist; setzen Sie TMPDIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir + " " + c.locale);
        const TemporaryVariable variable(c.tmpdir);
        platform::locale::SetCurrent(c.locale);
        try {
            const PrintFolder folder("tvprint");
            ADD_FAILURE() << "made " << folder.path();
        } catch (const platform::runtime::Error& e) {
            EXPECT_EQ(e.Description().rfind(c.said, 0), 0u) << e.Description();
        }
    }
    platform::locale::SetCurrent("en-US");
    fs::remove_all(own);
}

TEST(PrintFolderTest, AProcessThatMustEndRemovesEveryFolderHeldAndMakesNoMore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path own = fs::path("/tmp") / ("tvprintfolders" + std::to_string(::getpid()));
    fs::create_directories(own);
    const TemporaryVariable variable(own.string());
    // For good in the process that calls it: in a process of its own.
    EXPECT_EXIT(
        {
            const PrintFolder copy("tallyman-job");
            const PrintFolder print("tallyman-print");
            const fs::path inner = print.Folder("profile/user");
            std::ofstream(inner / "lu4711.tmp") << "left by a renderer";
            PrintFolder::RemoveAllForGood();
            int made = 0;
            try {
                const PrintFolder later("tallyman-print");
                made = 1;
            } catch (const platform::runtime::Error& e) {
                made = -e.Number();
            }
            std::fprintf(stderr, "left %d; later %d\n", fs::is_empty(own) ? 0 : 1, made);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "left 0; later -75");
    fs::remove_all(own);
}

} // namespace
} // namespace platform::printing::detail
