#pragma once

#include <filesystem>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

namespace host {

/// The folders that --folder gives a template for one run, and how the template gets its own
/// back however the run ends. Before the run's folders apply, a note beside the report
/// definitions ("reports.xml.run-folders", written through a temporary file) holds the
/// template's name, its own folders, the folders the run gives it and the names of the
/// templates; the end of the run puts the template's own back and removes the note, and a
/// start that finds a note (the run before was killed) does the same before the add-in reads
/// the templates. Folders the person picks and confirms for that template in the report
/// window's folder picker are theirs: the note goes at once.
///
/// The template is followed, not its name: while the run borrows it, it is the template that
/// holds the run's folders. Each look at the definitions after a save follows it through the
/// save (a rename gives it a name that was not there before) and notes its name as it is now,
/// so that a killed run's note names it too. A template that appears beside it holding the
/// run's folders is a copy made during the run: it gets the template's own folders too, as a
/// copy made without --folder would have them. Its own folders go back only where it still holds
/// the run's folders: a template deleted during the run, or given other folders meanwhile (by
/// this run's person or another host), needs nothing put back, and the note goes with a word
/// of why. A note is only kept for the next start when the definitions could not be read or
/// written, and it is never replaced by another run's note.
///
/// A note is its run's while that run lives: the run holds a lock on "reports.xml.lock"
/// beside it (it goes with the process, also with kill -9). Another host started on the same
/// settings leaves a locked note alone, refuses --folder of its own meanwhile, and keeps the
/// borrowed folders out of the template: when its own save wrote them after that run ended,
/// it gives the template its own folders back.
class RunFolders
{
public:
    /// For the report definitions in oReports.
    explicit RunFolders(std::filesystem::path oReports);
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    /// The note beside the report definitions in oReports.
    static std::filesystem::path NoteFile(const std::filesystem::path& oReports);
    /// The file whose lock says that the note's run still lives.
    static std::filesystem::path LockFile(const std::filesystem::path& oReports);

    /// At a start: puts back the folders that the note of an ended run holds, says so on out in
    /// the host's language, and removes the note (see PutBack for what it says instead when
    /// there is nothing to put back). A note that cannot be read is removed. While the run
    /// that wrote the note lives, says that this run keeps its borrowed folders out of the
    /// template, and does so at each Look and at PutBack.
    void Recover(std::ostream& out);
    /// Notes the folders that sTemplate keeps now (none when the file does not hold it) and
    /// sRunFolders, the Folders element (as XML) of the folders the run gives it. Throws
    /// std::runtime_error in the host's language when the note cannot be written, another
    /// living run holds one, or a note of an earlier run is still there (the run must not
    /// change what it cannot undo).
    void Keep(const std::string& sTemplate, const std::string& sRunFolders);
    /// After a command: follows the borrowed template through the saves of the definitions to
    /// its name now and notes it; for another run's borrowed template,
    /// gives it its own folders back once that run has ended (said on out).
    void Look(std::ostream& out);
    /// The person chose the folders of sTemplate (the report window's template; empty for a
    /// template the host cannot name, as the template editor's): when that is the borrowed
    /// template, they stay and the note goes. Otherwise the end gives the borrowed template its
    /// own folders only where it still holds the run's, and says nothing of folders it holds
    /// instead (the person's pick, saved).
    void Release(const std::string& sTemplate);
    /// Gives the template its own folders again and removes the note; nothing when nothing is
    /// kept. Says on out why nothing was put back when the template was deleted, holds other
    /// folders or cannot be told among several. When the file cannot be read or written, says
    /// so and leaves the note for the next start; answers false then. May be called again,
    /// also from another thread while a call is under way (no lock is held while the file is
    /// written).
    bool PutBack(std::ostream& out);

    /// What a note holds.
    struct Note
    {
        std::string sTemplate;            ///< the name the template has, as last seen
        std::string sOwn;                 ///< its own Folders element
        std::string sRun;                 ///< the Folders element the run gives it
        std::vector<std::string> vNames;  ///< the names of the templates, as last seen
        std::vector<std::string> vCopies; ///< templates copied from it during the run
    };

private:
    enum class Role
    {
        None,  ///< nothing borrowed
        Own,   ///< this run borrows; it holds the lock and the note
        Other, ///< another run borrows; this run keeps that run's folders out of the template
    };
    bool Settle(const Note& oNote, std::ostream& out, bool bSayDone, bool bPicked = false);
    void Mend(std::ostream& out);

    std::filesystem::path m_oReports;
    std::mutex m_mutex; // guards the members below; never held while a file is written
    Role m_eRole = Role::None;
    Note m_oNote;
    bool m_bPicked = false; // the person chose folders during the run
    int m_fdLock = -1;
};

} // namespace host
