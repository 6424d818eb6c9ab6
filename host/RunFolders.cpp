#include "host/RunFolders.h"

#include "host/FolderPaths.h"
#include "host/HostTexts.h"
#include "platform/runtime/Error.h"
#include "platform/xml/Document.h"
#include "platform/xml/Node.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace host {

namespace {

using Note = RunFolders::Note;

constexpr const char* kRoot = "RunFolders";
constexpr const char* kTemplate = "template";
constexpr const char* kRun = "Run";
constexpr const char* kNames = "Names";
constexpr const char* kCopies = "Copies";
constexpr const char* kName = "Name";
constexpr const char* kNoFolders = "<Folders/>";

// A note as WriteNote writes it: the template's own Folders element first, then the run's
// folders and the names. A note without the run's folders (as an older host wrote them)
// cannot tell the run's folders from folders given since, and reads as none.
std::optional<Note> ReadNote(const std::filesystem::path& oNote)
{
    platform::xml::Document oDoc;
    if (!oDoc.Load(oNote.string()))
        return std::nullopt;
    const auto oRoot = oDoc.DocumentElement();
    const auto sTemplate = oRoot ? oRoot.GetAttribute(kTemplate) : std::nullopt;
    const auto oFolders = oRoot ? oRoot.FirstChild() : platform::xml::Node();
    if (!sTemplate || !oFolders || oFolders.NodeName() != "Folders")
        return std::nullopt;
    Note oNoted{*sTemplate, oFolders.Xml(), {}, {}, {}};
    for (auto oPart = oFolders.NextSibling(); oPart; oPart = oPart.NextSibling()) {
        if (oPart.NodeName() == kRun && oPart.FirstChild())
            oNoted.sRun = oPart.FirstChild().Xml();
        if (oPart.NodeName() == kNames || oPart.NodeName() == kCopies)
            for (auto oName = oPart.FirstChild(); oName; oName = oName.NextSibling())
                (oPart.NodeName() == kNames ? oNoted.vNames : oNoted.vCopies)
                    .push_back(oName.Text());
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

// The lock of a living run on the note, or -1 with nError: EWOULDBLOCK when another run
// holds it.
int TakeLock(const std::filesystem::path& oLock, int& nError)
{
    const int fd = ::open(oLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    nError = errno;
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        nError = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

void GiveBack(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void RemoveNote(const std::filesystem::path& oReports)
{
    std::error_code ec;
    std::filesystem::remove(RunFolders::NoteFile(oReports), ec);
}

bool Holds(const std::vector<std::string>& vNames, const std::string& sName)
{
    return std::find(vNames.begin(), vNames.end(), sName) != vNames.end();
}

// Where the borrowed template of a note stands in the definitions now.
struct Whereabouts
{
    enum class Kind
    {
        Found,      ///< sName holds the run's folders: it is the template
        Changed,    ///< the template of the noted name holds sFolders, not the run's
        Gone,       ///< no template of the noted name, none renamed that holds the run's
        Unclear,    ///< several templates of new names hold the run's folders (vHolders)
        Unreadable, ///< the definitions cannot be read
    };
    Kind eKind = Kind::Unreadable;
    std::string sName;
    std::string sFolders;
    std::vector<std::string> vHolders;
    std::vector<std::string> vCopies; ///< copies of a found template new since last seen
    std::vector<std::string> vNames;  ///< the names of the templates now
};

// The template is the one that holds the run's folders: under the name it had when last seen,
// or else under the one name among those holding them that is new since then (a rename takes
// one name and gives one; a copy or a template the person gave the same folders keeps the
// name it was seen under, or comes with a second new one). The other templates that hold them
// under names new since then are copies of it. A template of the noted name that holds other
// folders was given them since, or is a new template under an old name.
Whereabouts Follow(const std::filesystem::path& oReports, const Note& oNote)
{
    using Kind = Whereabouts::Kind;
    Whereabouts oWhere;
    const auto vTemplates = TemplatesWithFolders(oReports);
    if (!vTemplates)
        return oWhere;
    std::optional<std::string> sNoted;
    std::vector<std::string> vNew;
    for (const auto& [sName, sFolders] : *vTemplates) {
        oWhere.vNames.push_back(sName);
        if (sName == oNote.sTemplate)
            sNoted = sFolders;
        if (!SameFolders(sFolders, oNote.sRun))
            continue;
        oWhere.vHolders.push_back(sName);
        if (!Holds(oNote.vNames, sName))
            vNew.push_back(sName);
    }
    if (Holds(oWhere.vHolders, oNote.sTemplate)) {
        oWhere.eKind = Kind::Found;
        oWhere.sName = oNote.sTemplate;
        oWhere.vCopies = vNew;
    } else if (vNew.size() == 1) {
        oWhere.eKind = Kind::Found;
        oWhere.sName = vNew.front();
    } else if (sNoted) {
        oWhere.eKind = Kind::Changed;
        oWhere.sFolders = *sNoted;
    } else if (vNew.empty()) {
        oWhere.eKind = Kind::Gone;
    } else {
        oWhere.eKind = Kind::Unclear;
        oWhere.vHolders = vNew;
    }
    return oWhere;
}

std::string Quoted(const std::vector<std::string>& vNames)
{
    std::string sText;
    for (const auto& sName : vNames)
        sText += (sText.empty() ? "\"" : ", \"") + sName + "\"";
    return sText;
}

void WriteNote(const std::filesystem::path& oReports, const Note& oNote)
{
    const auto oFile = RunFolders::NoteFile(oReports);
    platform::xml::Document oDoc;
    if (!oDoc.LoadXml(std::string("<") + kRoot + ">" + oNote.sOwn + "<" + kRun + ">" + oNote.sRun +
                      "</" + kRun + "></" + kRoot + ">"))
        throw std::runtime_error(Say(HostText::FoldersNotNoted, {oFile.string(), "XML"}));
    auto oRoot = oDoc.DocumentElement();
    oRoot.SetAttribute(kTemplate, oNote.sTemplate);
    for (const auto& [sList, vList] :
         {std::pair{kNames, &oNote.vNames}, {kCopies, &oNote.vCopies}}) {
        auto oNames = oRoot.AppendChild(oDoc.CreateElement(sList));
        for (const auto& sName : *vList) {
            auto oName = oDoc.CreateElement(kName);
            oName.SetText(sName);
            oNames.AppendChild(oName);
        }
    }
    try {
        oDoc.Save(oFile.string());
    } catch (const std::exception& e) {
        throw std::runtime_error(Say(HostText::FoldersNotNoted, {oFile.string(), Reason(e)}));
    }
}

} // namespace

RunFolders::RunFolders(std::filesystem::path oReports) : m_oReports(std::move(oReports)) {}

RunFolders::~RunFolders()
{
    GiveBack(m_fdLock);
}

std::filesystem::path RunFolders::NoteFile(const std::filesystem::path& oReports)
{
    return oReports.parent_path() / (oReports.filename().string() + ".run-folders");
}

std::filesystem::path RunFolders::LockFile(const std::filesystem::path& oReports)
{
    return oReports.parent_path() / (oReports.filename().string() + ".lock");
}

namespace {

// What the note's template needs, as Follow found it; see Settle.
bool SettleTemplate(const std::filesystem::path& oReports, const Note& oNote,
                    const Whereabouts& oWhere, std::ostream& out, bool bSayDone, bool bPicked)
{
    using Kind = Whereabouts::Kind;
    switch (oWhere.eKind) {
    case Kind::Unreadable:
        return false;
    case Kind::Found:
        try {
            switch (RestoreTemplateFolders(oReports, oWhere.sName, oNote.sOwn, oNote.sRun)) {
            case FoldersRestored::Written:
                if (bSayDone)
                    out << Say(HostText::FoldersPutBack, {oWhere.sName}) << "\n";
                break;
            case FoldersRestored::Unchanged:
                break;
            case FoldersRestored::NoTemplate:
                out << Say(HostText::FoldersTemplateDeleted, {oWhere.sName}) << "\n";
                break;
            case FoldersRestored::NotOver:
                out << Say(HostText::FoldersKeptOther, {oWhere.sName}) << "\n";
                break;
            }
        } catch (const std::exception& e) {
            out << Say(HostText::FoldersNotPutBack, {oWhere.sName, Reason(e)}) << "\n";
            return false;
        }
        return true;
    case Kind::Changed:
        // Its own folders still (the run saved nothing), or folders given to it since (by the
        // person of this run: nothing to say).
        if (!bPicked && !SameFolders(oWhere.sFolders, oNote.sOwn))
            out << Say(HostText::FoldersKeptOther, {oNote.sTemplate}) << "\n";
        return true;
    case Kind::Gone:
        out << Say(HostText::FoldersTemplateDeleted, {oNote.sTemplate}) << "\n";
        return true;
    case Kind::Unclear:
        out << Say(HostText::FoldersUnclear, {oNote.sTemplate, Quoted(oWhere.vHolders)}) << "\n";
        return true;
    }
    return true;
}

} // namespace

// Puts the note's folders back where the template still holds the run's, or says why nothing
// was put back. False, said on out, when the definitions could not be read or written: only
// then is the note worth keeping.
bool RunFolders::Settle(const Note& oNote, std::ostream& out, bool bSayDone, bool bPicked)
{
    // No definitions at all (the run ended before the window saved any): nothing holds the
    // run's folders.
    std::error_code ec;
    if (!std::filesystem::exists(m_oReports, ec) && !ec)
        return true;
    const auto oWhere = Follow(m_oReports, oNote);
    if (oWhere.eKind == Whereabouts::Kind::Unreadable) {
        out << Say(HostText::FoldersNotPutBack,
                   {oNote.sTemplate, Say(HostText::DefinitionsNotReadable)})
            << "\n";
        return false;
    }
    // The copies first: when a save fails, the note stays and the next start does them all.
    auto vCopies = oNote.vCopies;
    vCopies.insert(vCopies.end(), oWhere.vCopies.begin(), oWhere.vCopies.end());
    for (const auto& sCopy : vCopies) {
        if (sCopy == oWhere.sName)
            continue;
        try {
            RestoreTemplateFolders(m_oReports, sCopy, oNote.sOwn, oNote.sRun);
        } catch (const std::exception& e) {
            out << Say(HostText::FoldersNotPutBack, {sCopy, Reason(e)}) << "\n";
            return false;
        }
    }
    return SettleTemplate(m_oReports, oNote, oWhere, out, bSayDone, bPicked);
}

void RunFolders::Recover(std::ostream& out)
{
    const auto oNoteFile = NoteFile(m_oReports);
    std::error_code ec;
    if (!std::filesystem::exists(oNoteFile, ec))
        return;
    int nError = 0;
    int fd = TakeLock(LockFile(m_oReports), nError);
    const auto oNote = ReadNote(oNoteFile);
    if (fd < 0 && nError == EWOULDBLOCK) {
        // A note whose run still lives is that run's to put back; meanwhile the folders it
        // borrowed are not this run's to keep.
        if (!oNote)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_eRole = Role::Other;
            m_oNote = *oNote;
        }
        out << Say(HostText::FoldersOfOtherRunKept, {oNote->sTemplate}) << "\n";
        return;
    }
    if (!oNote || Settle(*oNote, out, true))
        RemoveNote(m_oReports);
    GiveBack(fd);
}

void RunFolders::Keep(const std::string& sTemplate, const std::string& sRunFolders)
{
    int nError = 0;
    int fd = TakeLock(LockFile(m_oReports), nError);
    if (fd < 0 && nError == EWOULDBLOCK)
        throw std::runtime_error(Say(HostText::FoldersOfOtherRun, {NoteFile(m_oReports).string()}));
    if (fd < 0)
        throw std::runtime_error(
            Say(HostText::FoldersNotNoted, {LockFile(m_oReports).string(), std::strerror(nError)}));
    // A note left by a run before holds folders that could not be put back yet: it is never
    // written over.
    std::error_code ec;
    if (std::filesystem::exists(NoteFile(m_oReports), ec)) {
        GiveBack(fd);
        throw std::runtime_error(Say(HostText::FoldersNoteLeft, {NoteFile(m_oReports).string()}));
    }
    // A template the file does not hold yet (made in memory) has no folders of its own.
    const Note oNote{sTemplate,
                     TemplateFolders(m_oReports, sTemplate).value_or(kNoFolders),
                     sRunFolders,
                     TemplateNames(m_oReports),
                     {}};
    try {
        WriteNote(m_oReports, oNote);
    } catch (...) {
        GiveBack(fd);
        throw;
    }
    std::lock_guard lock(m_mutex);
    GiveBack(m_fdLock);
    m_fdLock = fd;
    m_eRole = Role::Own;
    m_oNote = oNote;
}

void RunFolders::Look(std::ostream& out)
{
    Note oNote;
    Role eRole = Role::None;
    {
        std::lock_guard lock(m_mutex);
        if (m_eRole == Role::None)
            return;
        oNote = m_oNote;
        eRole = m_eRole;
    }
    if (eRole == Role::Other) {
        Mend(out);
        return;
    }
    const auto oWhere = Follow(m_oReports, oNote);
    if (oWhere.eKind != Whereabouts::Kind::Found ||
        (oWhere.sName == oNote.sTemplate && oWhere.vNames == oNote.vNames))
        return;
    oNote.sTemplate = oWhere.sName;
    oNote.vNames = oWhere.vNames;
    for (const auto& sCopy : oWhere.vCopies)
        if (!Holds(oNote.vCopies, sCopy))
            oNote.vCopies.push_back(sCopy);
    {
        std::lock_guard lock(m_mutex);
        if (m_eRole != Role::Own)
            return;
        m_oNote = oNote;
    }
    // The run follows the template by its memory; the note is for a start after a kill.
    try {
        WriteNote(m_oReports, oNote);
    } catch (const std::exception& e) {
        out << e.what() << "\n";
    }
}

// Another run borrowed folders for a template: once that run has ended (and put its own back),
// a save of this run that wrote them into the template again is undone.
void RunFolders::Mend(std::ostream& out)
{
    Note oNote;
    {
        std::lock_guard lock(m_mutex);
        if (m_eRole != Role::Other)
            return;
        oNote = m_oNote;
    }
    const auto oNoteFile = NoteFile(m_oReports);
    std::error_code ec;
    if (std::filesystem::exists(oNoteFile, ec)) {
        int nError = 0;
        int fd = TakeLock(LockFile(m_oReports), nError);
        const auto oNow = ReadNote(oNoteFile);
        if (fd < 0) {
            // The run still lives and puts back what it borrowed; its note says the
            // template's name now.
            if (oNow && oNow->sOwn == oNote.sOwn && oNow->sRun == oNote.sRun) {
                std::lock_guard lock(m_mutex);
                if (m_eRole == Role::Other)
                    m_oNote = *oNow;
                return;
            }
        } else {
            // That run was killed: its note is settled here as a start would.
            if (!oNow || Settle(*oNow, out, true))
                RemoveNote(m_oReports);
            GiveBack(fd);
            if (oNow && oNow->sOwn == oNote.sOwn && oNow->sRun == oNote.sRun)
                oNote = *oNow;
        }
    }
    const auto oWhere = Follow(m_oReports, oNote);
    if (oWhere.eKind != Whereabouts::Kind::Found)
        return;
    try {
        if (RestoreTemplateFolders(m_oReports, oWhere.sName, oNote.sOwn, oNote.sRun) ==
            FoldersRestored::Written)
            out << Say(HostText::FoldersNotKeptForOther, {oWhere.sName}) << "\n";
    } catch (const std::exception& e) {
        out << Say(HostText::FoldersNotPutBack, {oWhere.sName, Reason(e)}) << "\n";
    }
}

void RunFolders::Release(const std::string& sTemplate)
{
    std::lock_guard lock(m_mutex);
    if (m_eRole == Role::None)
        return;
    // Reading the definitions under the lock is fine: no file is written here.
    const auto oWhere = Follow(m_oReports, m_oNote);
    const std::string sNow =
        oWhere.eKind == Whereabouts::Kind::Found ? oWhere.sName : m_oNote.sTemplate;
    if (sTemplate != sNow) {
        m_bPicked = true;
        return;
    }
    if (m_eRole == Role::Own)
        RemoveNote(m_oReports);
    m_eRole = Role::None;
    GiveBack(m_fdLock);
}

bool RunFolders::PutBack(std::ostream& out)
{
    Note oNote;
    Role eRole = Role::None;
    bool bPicked = false;
    {
        std::lock_guard lock(m_mutex);
        eRole = m_eRole;
        oNote = m_oNote;
        bPicked = m_bPicked;
    }
    if (eRole == Role::None)
        return true;
    if (eRole == Role::Other) {
        Mend(out);
        return true;
    }
    if (!Settle(oNote, out, false, bPicked))
        return false;
    std::lock_guard lock(m_mutex);
    if (m_eRole == Role::Own) {
        m_eRole = Role::None;
        RemoveNote(m_oReports);
        GiveBack(m_fdLock);
    }
    return true;
}

} // namespace host
