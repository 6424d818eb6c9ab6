#pragma once

#include <filesystem>
#include <iosfwd>

namespace host {

/// The note that an earlier version of the host wrote beside the report definitions
/// ("reports.xml.run-folders") while a run of it lent a template other folders with --folder:
/// that version wrote the run's folders into the template and put its own back at the end of
/// the run, or the next start did. This version never writes the run's folders into the file
/// (the add-in keeps them beside the template for the run) and so writes no note; a note left
/// by an earlier version is put back once here.
std::filesystem::path RunFoldersNote(const std::filesystem::path& oReports);

/// At a start: when the note beside oReports was left by a run that has ended (its lock on
/// "reports.xml.lock" is free), gives the noted template and the copies noted of it their own
/// folders back where they still hold the run's, says so on out in the host's language, and
/// removes the note and its lock file. A note of a run that still lives is left to it; a note
/// that cannot be read, or definitions that are not there, need nothing put back and the note
/// goes. False, said on out, when the definitions could not be read or written: the note then
/// stays for the next start.
bool PutBackLeftRunFolders(const std::filesystem::path& oReports, std::ostream& out);

} // namespace host
