#ifndef PARAMETERSOUTCOMMANDS_H
#define PARAMETERSOUTCOMMANDS_H

// The service's parameters, one at a time, and its list of languages.
// These commands share parametersOutCommandsLock() and no other command does.

#include "Instrument.h"

#include <QVector>

// How a parameter's value travels, decided by its number.
enum class ParameterWireForm {
    None,       // the number alone
    String8,    // parameterString as an 8-bit string
    String32,   // parameterString as a 32-bit string
    StringList, // paramterStringList: si32 count, then 8-bit strings
    Float32,    // parameterFloat
    Int32       // parameterInt
};

// The form of a write and of a read; they differ only for
// PARAMETER_WEBSERVER_ADDRESS, which is read as text and written bare.
ParameterWireForm parameterWriteForm(PARAMETER_TYPE_T param);
ParameterWireForm parameterReadForm(PARAMETER_TYPE_T param);

STATUS_T CmdOut_SetParameter(PARAMETER_TYPE_T param, const PARAMETER_CONTENT_TYPES& value);
// Sets only the member of value that the number's form names; a string list
// is appended to, not replaced.
STATUS_T CmdOut_GetParameter(PARAMETER_TYPE_T param, PARAMETER_CONTENT_TYPES& value);
STATUS_T CmdOut_SetParametersToDefaults();
STATUS_T CmdOut_GetLanguages(QVector<TAG_ITEM_T>& languages);

#endif // PARAMETERSOUTCOMMANDS_H
