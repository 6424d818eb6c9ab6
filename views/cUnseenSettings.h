#pragma once

#include "platform/xml/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace views {

/// What one run could not show of a template it loaded: the columns on fields its catalogue
/// does not know, the folders its profile does not hold, and the grouping and sorting levels
/// on such fields. A template is the person's work, and the view a run loads of it is only
/// what that run can show: the elements kept here go back into the template, exactly as they
/// were read, wherever the view is saved from. Only the person's own edit of a part changes
/// where they go; nothing here removes them, but for the person's pick of folders, which drops
/// the folders their own store no longer has (DropGoneFolders).
///
/// The kept elements are references into the document the template was read from, which
/// they keep alive; writing copies them into the document being written.
class cUnseenSettings
{
public:
    /// One grouping or sorting level as a run holds it (a sorting level has no date grouping).
    struct LevelState
    {
        bool bApply = false;
        std::string sColKey;
        std::int32_t lSortOrder = 0;
        std::int32_t lDateGroupBy = 0;
        bool operator==(const LevelState&) const = default;
    };
    /// The three levels of a kind, in slot order.
    using Levels = std::array<LevelState, 3>;

    /// Forgets everything kept.
    void Clear();
    /// True when the run showed the whole template.
    bool Empty() const;

    /// One `Field` or `Folder` element as read, in the template's order: its identity (the
    /// column's key; see FolderIdentity) and whether the run shows it.
    struct ReadElement
    {
        platform::xml::Node oElement;
        std::string sIdentity;
        bool bShown = false;
    };
    /// Keeps the `Field` elements of vRead the run shows no column for, each placed by the
    /// columns the run shows around it.
    void KeepFields(const std::vector<ReadElement>& vRead);
    /// Notes the key of the grid's value column (`CalculatedColKey`) that the file gave a column
    /// the run shows. The grid numbers its value columns anew in every run, counting only the
    /// columns it shows: while the template holds columns this run does not show, a save
    /// writes the number read, which counts them.
    void NoteCalculatedColKey(const std::string& sKey, const std::string& sCalculatedColKey);
    /// Tells whether a `Folder` element the run does not show names a folder that its store,
    /// which the profile holds, no longer has (rather than one of a store the profile lacks).
    using FolderGone = std::function<bool(const platform::xml::Node&)>;
    /// As KeepFields, for the `Folder` elements naming folders the profile does not hold;
    /// fnGone tells those of a held store apart.
    void KeepFolders(const std::vector<ReadElement>& vRead, const FolderGone& fnGone);
    /// Keeps the `Groups` element as read and the slots of its levels that the run switched
    /// off for their unknown fields (ascending).
    void KeepGroups(const platform::xml::Node& oGroups, std::vector<std::size_t> vSlots);
    /// As KeepGroups, for the `Sorts` element.
    void KeepSorts(const platform::xml::Node& oSorts, std::vector<std::size_t> vSlots);
    /// The levels as the run holds them once it has prepared the view: while the levels are
    /// still these at a save, the person did not change them.
    void SetPreparedLevels(const Levels& aGroups, const Levels& aSorts);

    /// Puts the kept `Field` elements back among the ones a save wrote into oFields, each
    /// before the nearest column that followed it when it was read and still exists, else
    /// after the nearest one that preceded it, else last. A kept field whose key the save
    /// wrote itself (the run has come to know it) is left out.
    void RestoreFields(platform::xml::Node& oFields) const;
    /// As RestoreFields, for the `Folder` elements of oFolders.
    void RestoreFolders(platform::xml::Node& oFolders) const;
    /// The person picked the template's folders: the folders their held store no longer has
    /// are dropped, since the picker showed the store without them; those of stores the
    /// profile does not hold stay (the picker cannot show them).
    void DropGoneFolders();
    /// Gives oGroups, as a save wrote it from the run's levels aNow, the levels the run could
    /// not show: with the levels unchanged since the preparation it becomes the element as it
    /// was read; after the person's edit the kept levels go back at their slots as far as the
    /// three slots hold them beside the person's applied levels.
    void RestoreGroups(platform::xml::Node& oGroups, const Levels& aNow) const;
    /// As RestoreGroups, for the `Sorts` element.
    void RestoreSorts(platform::xml::Node& oSorts, const Levels& aNow) const;

    /// How the fields the run could not show are named to the person: each column's caption
    /// as the template holds it (its key's last part when it has none), then the fields of
    /// kept levels that have no column; each once, in the template's order.
    std::vector<std::string> FieldNames() const;
    /// The number of folders the profile does not hold, both kinds together.
    std::size_t FolderCount() const { return m_vFolders.size(); }
    /// The number of those whose store the profile holds but that it no longer has.
    std::size_t GoneFolderCount() const;

    /// A folder's identity in the file: its entry and store ids.
    static std::string FolderIdentity(const std::string& sEntryID, const std::string& sStoreID);

private:
    struct KeptElement
    {
        platform::xml::Node oElement;
        std::vector<std::string> vAfter;  // the shown elements that followed it, nearest first
        std::vector<std::string> vBefore; // the shown elements that preceded it, nearest first
    };
    struct KeptFolder : KeptElement
    {
        bool bGone = false; // its store is held and no longer has it
    };
    struct KeptLevels
    {
        platform::xml::Node oElement;
        std::vector<std::size_t> vSlots;
        Levels aPrepared;
    };

    static std::vector<KeptElement> Unshown(const std::vector<ReadElement>& vRead);
    static void RestoreLevels(platform::xml::Node& oWritten, const KeptLevels& oKept,
                              const Levels& aNow);

    std::vector<KeptElement> m_vFields;
    std::vector<std::pair<std::string, std::string>> m_vCalculatedColKeys;
    std::vector<KeptFolder> m_vFolders;
    KeptLevels m_oGroups;
    KeptLevels m_oSorts;
};

} // namespace views
