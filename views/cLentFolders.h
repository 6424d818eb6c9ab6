#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace views {

class Templates;
class ViewSettings;

/// The folders the client lends one template for a whole run (the host's `--folder`): that
/// template reads them instead of its own, and no save ever writes them (see
/// `ViewSettings::LendFolders`). The loan belongs to the template object it was made to, not
/// to a name: a rename needs nothing, a new template under the old name is not lent, and the
/// loan ends when the person picks folders for the template or deletes it.
///
/// The report window loads its templates anew from the file at each opening, so the loan
/// also remembers which template of the file it is: the name under which the last save of
/// this run wrote the lent object (the name asked for until the first save). The template
/// loaded under that name is lent the folders again. Only this run's saves rename or delete
/// templates in its memory; the file read at the next opening is the one its last save wrote
/// (unless another program wrote it since, when a template of that name, if any, is lent).
class cLentFolders
{
public:
    /// One lent folder: its entry id and the entry id of its store.
    using FolderIds = std::vector<std::pair<std::string, std::string>>;

    /// Lends vFolders to the template named sTemplate for the rest of the run.
    void Lend(const std::string& sTemplate, FolderIds vFolders);
    /// True while a template holds the loan.
    bool Active() const { return m_sTemplate.has_value(); }
    /// Lends the folders to the template of oTemplates that holds the loan, and returns it;
    /// null when none does (the template was deleted, or there is no loan). Raises what
    /// loading that template raises.
    std::shared_ptr<ViewSettings> LendTo(const Templates& oTemplates) const;
    /// After a save wrote oTemplates to the file: notes the name the lent template has there.
    /// When none of them holds the loan any more (deleted, or the person picked its folders),
    /// the loan ends.
    void NoteSaved(const Templates& oTemplates);

private:
    std::optional<std::string> m_sTemplate;
    FolderIds m_vFolders;
};

} // namespace views
