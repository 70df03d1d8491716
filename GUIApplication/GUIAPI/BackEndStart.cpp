/*
 * Creates all four back-end singletons before initialising them in the same order, so each Init
 * finds the others created.
 */
#include "BackEndStart.h"

#include "AudioPlayer.h"
#include "DataManager.h"
#include "LocaleHelper.h"
#include "StringTables.h"

void startBackEnd()
{
    LocaleHelper::instance();
    StringTables::instance();
    AudioPlayerTask::instance();
    DataManagerTask::instance();

    LocaleHelper::instance()->Init();
    StringTables::instance()->Init();
    AudioPlayer::instance()->Init();
    DataManager::instance()->Init();
}
