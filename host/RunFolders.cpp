#include "host/RunFolders.h"

#include "host/FolderPaths.h"
#include "host/HostTexts.h"
#include "platform/runtime/Error.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"

#include <exception>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

// What a note of an earlier version holds: the template's name as last seen, its own Folders
// element, the run's, and the templates copied from it during the run.
struct Note
{
    std::string sTemplate;
    std::string sOwn;
    std::string sRun;
    std::vector<std::string> vCopies;
};

// A note without the run's folders (as the oldest versions wrote them) cannot tell the run's
// folders from folders given since, and reads as none.
std::optional<Note> ReadNote(const std::filesystem::path& oNote)
{
    platform::xml::Document oDoc;
    if (!oDoc.Load(oNote.string()))
        return std::nullopt;
    const auto oRoot = oDoc.DocumentElement();
    const auto sTemplate = oRoot ? oRoot.GetAttribute("template") : std::nullopt;
    const auto oFolders = oRoot ? oRoot.FirstChild() : platform::xml::Node();
    if (!sTemplate || !oFolders || oFolders.NodeName() != "Folders")
        return std::nullopt;
    Note oNoted{*sTemplate, oFolders.Xml(), {}, {}};
    for (auto oPart = oFolders.NextSibling(); oPart; oPart = oPart.NextSibling()) {
        if (oPart.NodeName() == "Run" && oPart.FirstChild())
            oNoted.sRun = oPart.FirstChild().Xml();
        if (oPart.NodeName() == "Copies")
            for (auto oName = oPart.FirstChild(); oName; oName = oName.NextSibling())
                oNoted.vCopies.push_back(oName.Text());
    }
    if (oNoted.sRun.empty())
        return std::nullopt;
    return oNoted;
}

std::string Reason(const std::exception& e)
{
    if (const auto* pError = dynamic_cast<const platform::runtime::Error*>(&e))
        return pError->Description();
    return e.what();
}

// The lock the note's run held while it lived; it goes with the process, also with kill -9.
class NoteLock
{
public:
    explicit NoteLock(const std::filesystem::path& oFile)
        : m_fd(::open(oFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~NoteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    NoteLock(const NoteLock&) = delete;
    NoteLock& operator=(const NoteLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The noted template and its copies get their own folders back where they still hold the
// run's; one given other folders since, or deleted, needs nothing.
bool PutBack(const std::filesystem::path& oReports, const Note& oNote, std::ostream& out)
{
    std::vector<std::string> vNames = oNote.vCopies;
    vNames.push_back(oNote.sTemplate);
    for (const auto& sName : vNames) {
        try {
            if (RestoreTemplateFolders(oReports, sName, oNote.sOwn, oNote.sRun) ==
                    FoldersRestored::Written &&
                sName == oNote.sTemplate)
                out << Say(HostText::FoldersPutBack, {sName}) << "\n";
        } catch (const std::exception& e) {
            out << Say(HostText::FoldersNotPutBack, {sName, Reason(e)}) << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

std::filesystem::path RunFoldersNote(const std::filesystem::path& oReports)
{
    return oReports.parent_path() / (oReports.filename().string() + ".run-folders");
}

bool PutBackLeftRunFolders(const std::filesystem::path& oReports, std::ostream& out)
{
    const auto oNoteFile = RunFoldersNote(oReports);
    std::error_code ec;
    if (!std::filesystem::exists(oNoteFile, ec))
        return true;
    const auto oLockFile = oReports.parent_path() / (oReports.filename().string() + ".lock");
    const NoteLock oLock(oLockFile);
    // The run that wrote the note still lives and puts its folders back itself.
    if (!oLock.Held())
        return true;
    const auto oNote = ReadNote(oNoteFile);
    if (oNote && std::filesystem::exists(oReports, ec)) {
        platform::xml::Document oDoc;
        if (!oDoc.Load(oReports.string())) {
            out << Say(HostText::FoldersNotPutBack,
                       {oNote->sTemplate, Say(HostText::DefinitionsNotReadable)})
                << "\n";
            return false;
        }
        if (!PutBack(oReports, *oNote, out))
            return false;
    }
    std::filesystem::remove(oNoteFile, ec);
    std::filesystem::remove(oLockFile, ec);
    return true;
}

} // namespace host
