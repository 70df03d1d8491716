#ifndef SYSTEMOUTCOMMANDS_H
#define SYSTEMOUTCOMMANDS_H

// Commands of the system unit: state, configuration, versions, errors and
// device information. They share systemOutCommandsLock().

#include "CmdData.h"
#include "Instrument.h"
#include "SystemStatus.h"

#include <QByteArray>
#include <QString>
#include <QVector>

STATUS_T CmdOut_GetState(SystemStatus& statusInfo);
STATUS_T CmdOut_GetConfiguration(int& configID, QString& configString);
STATUS_T CmdOut_GetVersion(VERSION_TYPE_T versionType, QString& versionString);
STATUS_T CmdOut_GetSerialNum(QString& serialNum);
STATUS_T CmdOut_GetDeviceInfo(DEVICE_INFO_T& deviceInfo);
STATUS_T CmdOut_GetCapability(const QString& capability, int& value);
STATUS_T CmdOut_GetDisplayBrightness(unsigned int& displayBrightness);
STATUS_T CmdOut_SetDisplayBrightness(unsigned int displayBrightness);
STATUS_T CmdOut_GetBeeperVolume(unsigned int& beeperVolume);
STATUS_T CmdOut_SetBeeperVolume(unsigned int beeperVolume);
// Appends to the list; entries already in it stay.
STATUS_T CmdOut_GetErrorDescriptions(QVector<ERROR_DESCRIPTION_T>& errorDescriptions);
STATUS_T CmdOut_ResetErrorDescriptions();
STATUS_T CmdOut_SetInterfaceConfig(int version);
// STATUS_DATA_INVALID_LENGTH, memInfo untouched, when the reply holds fewer than ten values.
STATUS_T CmdOut_GetMemoryInfo(MEMORY_INFO_T& memInfo);
STATUS_T CmdOut_GetTextureDisplayed(bool& displayed);
STATUS_T CmdOut_GetBattery();
STATUS_T CmdOut_GetImageChannels();
STATUS_T CmdOut_GetSpectralChannels();
// Status 5 from the service means no file: 0 with xmlData unchanged.
STATUS_T CmdOut_GetFilter(QByteArray& xmlData);
STATUS_T CmdOut_GetFilterTranslation(QByteArray& xmlData);

// Sets the model type from the service's configuration text. A failed read
// keeps the model last determined: an unanswered command says nothing
// about the instrument.
void Instrument_Determine_Model_Type();
// The model a configuration text stands for.
MODEL_TYPES_T modelTypeForConfiguration(const QString& configString);

// ---- reply readers, shared with the fuzz target; they throw STATUS_T

// The state reply, each field stored right after it was read; the entity
// changes replace the previous list only once all of them were read.
void readStateReply(CmdData& reply, SystemStatus& statusInfo);

#endif // SYSTEMOUTCOMMANDS_H
