#include "views/cUnseenSettings.h"

#include "platform/runtime/Strings.h"
#include "platform/xml/NodeList.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace views {

namespace rt = platform::runtime;
namespace px = platform::xml;

namespace {

std::vector<px::Node> Children(const px::Node& oParent)
{
    std::vector<px::Node> v;
    for (px::Node o = oParent.FirstChild(); o; o = o.NextSibling())
        v.push_back(o);
    return v;
}

// The text of an element's child at a position, as the reader takes it ("" when missing).
std::string ChildText(const px::Node& oElement, long lPosition)
{
    const px::Node o = oElement.ChildNodes().Item(lPosition);
    return o ? o.Text() : std::string();
}

// Column keys are compared as the column collection compares them: without regard to case.
bool SameKey(const std::string& a, const std::string& b)
{
    return rt::StrComp(a, b, rt::CompareMethod::Text) == 0;
}

std::string FieldIdentity(const px::Node& oField)
{
    return ChildText(oField, 0);
}

std::string FolderIdentityOf(const px::Node& oFolder)
{
    return cUnseenSettings::FolderIdentity(ChildText(oFolder, 0), ChildText(oFolder, 1));
}

// Gives oParent exactly these children in this order: its own are moved, those of another
// document (the one the template was read from) are copied in.
void Rebuild(px::Node& oParent, const std::vector<px::Node>& vOrder)
{
    for (const px::Node& o : Children(oParent))
        oParent.RemoveChild(o);
    for (const px::Node& o : vOrder)
        oParent.AppendChild(o);
}

using Identity = std::function<std::string(const px::Node&)>;
using Same = std::function<bool(const std::string&, const std::string&)>;

// Puts each kept element before the nearest written one that followed it when it was read,
// else after the nearest one that preceded it, else last; kept elements that share a place keep
// their order.
template <typename KeptList>
void Merge(px::Node& oParent, const KeptList& vKept, const Identity& fnIdentity, const Same& fnSame)
{
    if (vKept.empty() || !oParent)
        return;
    std::vector<px::Node> vOrder = Children(oParent);
    std::vector<bool> vIsKept(vOrder.size(), false);
    const auto findWritten = [&](const std::string& sIdentity) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < vOrder.size(); ++i)
            if (!vIsKept[i] && fnSame(fnIdentity(vOrder[i]), sIdentity))
                return i;
        return std::nullopt;
    };
    const auto placeOf = [&](const auto& oKept) {
        for (const std::string& sAfter : oKept.vAfter)
            if (const auto n = findWritten(sAfter))
                return *n;
        for (const std::string& sBefore : oKept.vBefore) {
            if (const auto n = findWritten(sBefore)) {
                std::size_t nAt = *n + 1;
                while (nAt < vOrder.size() && vIsKept[nAt])
                    ++nAt;
                return nAt;
            }
        }
        return vOrder.size();
    };
    bool bChanged = false;
    for (const auto& oKept : vKept) {
        if (findWritten(fnIdentity(oKept.oElement)))
            continue;
        const std::size_t nAt = placeOf(oKept);
        vOrder.insert(vOrder.begin() + static_cast<std::ptrdiff_t>(nAt), oKept.oElement);
        vIsKept.insert(vIsKept.begin() + static_cast<std::ptrdiff_t>(nAt), true);
        bChanged = true;
    }
    if (bChanged)
        Rebuild(oParent, vOrder);
}

// The last part of a field key ("Status" of "{...}/Status"): a name for a field without a
// caption.
std::string KeyTail(const std::string& sKey)
{
    const auto n = sKey.rfind('/');
    return n == std::string::npos ? sKey : sKey.substr(n + 1);
}

} // namespace

void cUnseenSettings::Clear()
{
    *this = cUnseenSettings();
}

bool cUnseenSettings::Empty() const
{
    return m_vFields.empty() && m_vFolders.empty() && m_oGroups.vSlots.empty() &&
           m_oSorts.vSlots.empty();
}

std::string cUnseenSettings::FolderIdentity(const std::string& sEntryID,
                                            const std::string& sStoreID)
{
    return sEntryID + '\n' + sStoreID;
}

std::vector<cUnseenSettings::KeptElement>
cUnseenSettings::Unshown(const std::vector<ReadElement>& vRead)
{
    std::vector<KeptElement> vKept;
    for (std::size_t i = 0; i < vRead.size(); ++i) {
        if (vRead[i].bShown)
            continue;
        KeptElement oKept{vRead[i].oElement, {}, {}};
        for (std::size_t j = i + 1; j < vRead.size(); ++j)
            if (vRead[j].bShown)
                oKept.vAfter.push_back(vRead[j].sIdentity);
        for (std::size_t j = i; j-- > 0;)
            if (vRead[j].bShown)
                oKept.vBefore.push_back(vRead[j].sIdentity);
        vKept.push_back(std::move(oKept));
    }
    return vKept;
}

void cUnseenSettings::KeepFields(const std::vector<ReadElement>& vRead)
{
    m_vFields = Unshown(vRead);
}

void cUnseenSettings::NoteCalculatedColKey(const std::string& sKey,
                                           const std::string& sCalculatedColKey)
{
    m_vCalculatedColKeys.emplace_back(sKey, sCalculatedColKey);
}

void cUnseenSettings::KeepFolders(const std::vector<ReadElement>& vRead, const FolderGone& fnGone)
{
    m_vFolders.clear();
    for (KeptElement& oKept : Unshown(vRead)) {
        const bool bGone = fnGone && fnGone(oKept.oElement);
        m_vFolders.push_back({std::move(oKept), bGone});
    }
}

std::size_t cUnseenSettings::GoneFolderCount() const
{
    return static_cast<std::size_t>(std::count_if(m_vFolders.begin(), m_vFolders.end(),
                                                  [](const KeptFolder& o) { return o.bGone; }));
}

void cUnseenSettings::KeepGroups(const px::Node& oGroups, std::vector<std::size_t> vSlots)
{
    m_oGroups.oElement = oGroups;
    m_oGroups.vSlots = std::move(vSlots);
}

void cUnseenSettings::KeepSorts(const px::Node& oSorts, std::vector<std::size_t> vSlots)
{
    m_oSorts.oElement = oSorts;
    m_oSorts.vSlots = std::move(vSlots);
}

void cUnseenSettings::SetPreparedLevels(const Levels& aGroups, const Levels& aSorts)
{
    m_oGroups.aPrepared = aGroups;
    m_oSorts.aPrepared = aSorts;
}

void cUnseenSettings::RestoreFields(px::Node& oFields) const
{
    if (m_vFields.empty() || !oFields)
        return;
    // A column with a total keeps the value column's number read, which counts the columns
    // this run does not show (child 6: the total function, 7: the value column's key).
    for (px::Node& oField : Children(oFields)) {
        const std::string sKey = FieldIdentity(oField);
        px::Node oColKey = oField.ChildNodes().Item(7);
        if (!oColKey || ChildText(oField, 6) == "0")
            continue;
        for (const auto& [sNoted, sRead] : m_vCalculatedColKeys) {
            if (SameKey(sNoted, sKey)) {
                if (!sRead.empty())
                    oColKey.SetText(sRead);
                break;
            }
        }
    }
    Merge(oFields, m_vFields, FieldIdentity, SameKey);
}

void cUnseenSettings::RestoreFolders(px::Node& oFolders) const
{
    Merge(oFolders, m_vFolders, FolderIdentityOf, std::equal_to<std::string>());
}

void cUnseenSettings::DropGoneFolders()
{
    std::erase_if(m_vFolders, [](const KeptFolder& o) { return o.bGone; });
}

void cUnseenSettings::RestoreGroups(px::Node& oGroups, const Levels& aNow) const
{
    RestoreLevels(oGroups, m_oGroups, aNow);
}

void cUnseenSettings::RestoreSorts(px::Node& oSorts, const Levels& aNow) const
{
    RestoreLevels(oSorts, m_oSorts, aNow);
}

void cUnseenSettings::RestoreLevels(px::Node& oWritten, const KeptLevels& oKept, const Levels& aNow)
{
    if (oKept.vSlots.empty() || !oKept.oElement || !oWritten)
        return;
    const std::vector<px::Node> vRead = Children(oKept.oElement);
    // Levels the person left alone: the element goes back as it was read, with the date
    // grouping of a level that moved up in this run and the keys of the levels switched off.
    if (aNow == oKept.aPrepared) {
        Rebuild(oWritten, vRead);
        return;
    }
    // The person's levels stay as they were set; the kept ones go back at their slots while
    // a slot is free beside them.
    const std::vector<px::Node> vWritten = Children(oWritten);
    std::vector<px::Node> vOrder;
    std::vector<px::Node> vOff;
    for (std::size_t i = 0; i < vWritten.size(); ++i)
        (i < aNow.size() && aNow[i].bApply ? vOrder : vOff).push_back(vWritten[i]);
    for (const std::size_t nSlot : oKept.vSlots) {
        if (vOrder.size() >= vWritten.size() || nSlot >= vRead.size())
            break;
        const std::string sKey = ChildText(vRead[nSlot], 1);
        const bool bShown = std::any_of(aNow.begin(), aNow.end(), [&](const LevelState& o) {
            return o.bApply && SameKey(o.sColKey, sKey);
        });
        if (bShown)
            continue;
        vOrder.insert(vOrder.begin() + static_cast<std::ptrdiff_t>(std::min(nSlot, vOrder.size())),
                      vRead[nSlot]);
    }
    for (const px::Node& o : vOff)
        if (vOrder.size() < vWritten.size())
            vOrder.push_back(o);
    Rebuild(oWritten, vOrder);
}

std::vector<std::string> cUnseenSettings::FieldNames() const
{
    std::vector<std::string> vNames;
    std::vector<std::string> vKeys;
    const auto add = [&](const std::string& sKey, const std::string& sCaption) {
        for (const std::string& s : vKeys)
            if (SameKey(s, sKey))
                return;
        vKeys.push_back(sKey);
        vNames.push_back(rt::Trim(sCaption).empty() ? KeyTail(sKey) : sCaption);
    };
    for (const auto& o : m_vFields)
        add(FieldIdentity(o.oElement), ChildText(o.oElement, 1));
    for (const KeptLevels* p : {&m_oGroups, &m_oSorts}) {
        const std::vector<px::Node> vRead = Children(p->oElement);
        for (const std::size_t nSlot : p->vSlots)
            if (nSlot < vRead.size())
                add(ChildText(vRead[nSlot], 1), {});
    }
    return vNames;
}

} // namespace views
