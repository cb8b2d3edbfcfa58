#pragma once
#include <string>

#include "foundation/options/OptionsRec.h"

// The current user's reading options for the whole process. Loaded from the
// user's "options" file at logon; every change is written at once, so nothing
// is left unsaved. Main thread only.
class CurrentOptions {
public:
    static CurrentOptions& instance();

    // Copies the record out; a held speed of 0 first becomes the defaults
    // (and is saved), so callers never see an unset record.
    void getOptions(OptionsRec* rec);
    // Copies the record in and saves it.
    void setOptions(const OptionsRec* rec);

    // Reads the current user's "options" file, creating it with the defaults
    // when there is none. NO when there is no current user, the file cannot be
    // created, or it exists but cannot be read (the record is then unchanged).
    bool loadOptionsFile();
    // Writes the record over the current user's existing file; does nothing
    // without a current user or a writable file (the file is never created here).
    void saveOptionsFile();

    // Copies the record, passing every integer through the byte-order hooks.
    static void swapValuesFromTo(const OptionsRec* src, OptionsRec* dst);

    // The path of the current user's "options" file; empty without a valid user.
    static std::string optionsFilePath();

    // Tests start each case with a zeroed holder.
    void resetForTesting();

private:
    CurrentOptions() = default;

    OptionsRec m_optRec{};
    // The options file that exists but could not be read at the last load: a
    // save must not replace what nobody has seen.
    std::string m_unreadPath;
};
