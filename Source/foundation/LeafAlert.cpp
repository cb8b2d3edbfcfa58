#include "LeafAlert.h"

LeafError LeafError::fromCode(int code) { return {code, {}}; }
int LeafAlert::messageWithTypeAndSeverity(const QString&, int, int) { return 0; }
int LeafAlert::messageWithTypeAndSeverity(const std::string&, int, int) { return 0; }
int LeafAlert::messageWithTypeAndSeverity(const char*, int, int) { return 0; }
int LeafAlert::questionAndType(const QString&, int) { return 0; }
int LeafAlert::questionAndType(const std::string&, int) { return 0; }
int LeafAlert::questionAndType(const char*, int) { return 0; }
void LeafAlert::displayNSError(const LeafError&) {}
void LeafAlert::displayNSErrorCode(int) {}
void LeafAlert::displayOSErrAlternateErr(int16_t, int) {}
