/*
 * Writes the service's time and error records in their wire order; the error record embeds the
 * six-byte time, so a change to appendTime() changes both.
 */
#include "SimWire.h"

namespace SimWire {

void appendTime(CmdData& cmd, const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    if (!time.isValid() || d.year() < 1900 || d.year() > 2155) {
        for (int i = 0; i < 6; ++i)
            cmd.append_ui8(0);
        return;
    }
    // The range check above keeps this within one byte: 2024 goes as 124, 2155 as 255.
    cmd.append_ui8(char(d.year() - 1900));
    cmd.append_ui8(char(d.month() - 1));
    cmd.append_ui8(char(d.day()));
    cmd.append_ui8(char(t.hour()));
    cmd.append_ui8(char(t.minute()));
    cmd.append_ui8(char(t.second()));
}

void appendErrorDescription(CmdData& cmd, const SimError& error)
{
    cmd.append_ui8(char(error.priority));
    cmd.append_si16(error.errorID);
    cmd.append_si16(error.category);
    appendTime(cmd, error.time);
    cmd.append_si32(0); // read and dropped by the program
    cmd.appendString(error.description);
}

} // namespace SimWire
