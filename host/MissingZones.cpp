#include "host/MissingZones.h"

#include "host/HostTexts.h"
#include "platform/runtime/TimeZone.h"

#include <cstdio>

namespace host {

namespace rt = platform::runtime;

std::vector<std::string> MissingZones::TakeNew()
{
    std::vector<std::string> vLines;
    for (const auto& oZone : rt::TakeMissingZones()) {
        const std::string sName = ShownZoneName(oZone.name);
        if (oZone.whose == rt::MissingZone::Whose::Series)
            vLines.push_back(
                Say(HostText::ZoneOfSeriesMissing, {sName, oZone.folder, oZone.instead}));
        else if (oZone.name.rfind("/etc/localtime", 0) == 0)
            vLines.push_back(
                Say(HostText::ZoneOfSystemMissing, {sName, oZone.folder, oZone.instead}));
        else
            vLines.push_back(Say(HostText::ZoneOfTzMissing, {sName, oZone.folder, oZone.instead}));
    }
    m_bAny = m_bAny || !vLines.empty();
    return vLines;
}

std::string MissingZonesText(const std::vector<std::string>& vLines)
{
    std::string sText;
    for (const auto& sLine : vLines)
        sText += sLine + "\n";
    return sText + Say(HostText::ZonesMissingHelp) + "\n";
}

std::string ShownZoneName(const std::string& sName)
{
    std::string sOut;
    for (const char ch : sName) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == 0) {
            sOut += "\\0";
        } else if (ch == '\n') {
            sOut += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            char sHex[8];
            std::snprintf(sHex, sizeof sHex, "\\x%02X", byte);
            sOut += sHex;
        } else {
            sOut += ch;
        }
    }
    return sOut;
}

} // namespace host
