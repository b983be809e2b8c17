/*
 * Asks the host for the storage folder on each call, through SystemFunctionJNI.
 */
#include "bridges/KVRFileUtility.h"

#include "bridges/SystemFunctionJNI.h"

std::string KVRFileUtility::getStoragePath() { return SystemFunctionJNI::getInstance()->getSdCardPath(); }
