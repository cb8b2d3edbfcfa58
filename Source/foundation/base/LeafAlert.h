#pragma once
#include <QString>
#include <cstdint>
#include <string>

// An error to show: a code and its description (our stand-in for a platform
// error object).
struct LeafError {
    int code = 0;
    QString description;

    // The error of the application's domain with that code and its standard text.
    static LeafError fromCode(int code);
};

// Every message and question the user sees. Types: 0 "OK" (returns 0);
// 1 "Yes", "No" (1, 2); 2 "Yes", "No", "Cancel" (1, 2, 3); 3 "Replace",
// "DoNotReplace", "ReplaceAll" (1, 2, 3). Button titles are keys of the
// "Error" table. Severities: 0 warning, 1 informational, 2 critical.
// Escape answers 0 for type 0, "No" for type 1, "Cancel" for type 2 and
// "DoNotReplace" for type 3. Texts given as byte strings are Mac Roman.
class LeafAlert {
public:
    static int messageWithTypeAndSeverity(const QString& text, int type, int severity);
    static int messageWithTypeAndSeverity(const std::string& macRomanText, int type, int severity);
    static int messageWithTypeAndSeverity(const char* macRomanText, int type, int severity);

    // Severity 1.
    static int questionAndType(const QString& text, int type);
    static int questionAndType(const std::string& macRomanText, int type);
    static int questionAndType(const char* macRomanText, int type);

    // The description with type 0, severity 1.
    static void displayNSError(const LeafError& error);
    static void displayNSErrorCode(int code);
    // A fixed text for -5031, -5029, -5016, -5000, -61, -49, -46 (type 0,
    // severity 0); any other error shows displayNSErrorCode(alternateErr).
    static void displayOSErrAlternateErr(int16_t err, int alternateErr);

    // Failures handed here are not shown.
    static void debugAlertCodeAndError(int code, int error) {}
    static void debugMessage(const QString& text) {}
};
