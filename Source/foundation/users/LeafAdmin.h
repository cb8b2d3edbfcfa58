#pragma once
#include <QString>
#include <optional>
#include <string>

class LeafStringList;

// The current user and the keeper of the users' folders, password files and
// lock files. A user is a folder of the same name in "Users" of the data
// folder. Names are Mac Roman (std::string bytes); QString forms for widgets.
//
// Every operation that takes a user name checks it with isValidUserName and
// finds the user's folder without regard to case, as the folders would be on
// a case-insensitive disk; a refused name is no user (NO, "", nothing done).
class LeafAdmin {
public:
    static constexpr size_t kMaxUserNameLength = 63;
    static constexpr size_t kPasswordBufferSize = 128;
    // The files of a user folder that mark its kinds.
    static constexpr const char* kPasswordFileName = ".PSWD";
    static constexpr const char* kLockFileName = "LockFile";
    static constexpr const char* kScoreFileName = "Testres3m.db";

    static LeafAdmin& instance();

    // A name that may name a user: ObjUtils::isValidName with 63 bytes, and not
    // a case variant of "Admin" (only "Admin" itself is the administrator).
    static bool isValidUserName(const std::string& name);

    // Folders.
    // Shows "UserDirectoryCreateErr" when "Users" cannot be created.
    bool createUsersDirectory();
    bool usersDirectoryExists();
    // YES when the user's folder exists afterwards; a name that differs only
    // in case from an existing user names that user (no second folder).
    bool createDirectoryForUser(const std::string& name);
    // The same, showing a message when the folder cannot be created.
    bool createUserDirectory(const std::string& name);
    // buffer of 1024 bytes: data folder + "Users/" + name + "/" as the disk
    // spells it (UTF-8, whatever script the data folder's path is in).
    // Creates the folder when it is missing.
    bool getDirectoryPathForUser(char* buffer, const std::string& name);
    // The user's folder as a UTF-8 file-system path ending in "/", with the
    // existing folder's spelling; empty when the name is refused. Creates nothing.
    std::string userFolderPath(const std::string& name);
    bool doesUserExist(const std::string& name);
    bool doesFileExistForUser(const std::string& fileName, const std::string& name);
    void deleteFileForUser(const std::string& fileName, const std::string& name);
    void deleteTheUser(const std::string& name);

    // Current user.
    // At most 63 bytes are kept (a longer name is cut).
    void setCstrUserName(const std::string& name);
    const char* getCstrUserName() const { return m_cUserName; }
    QString userName() const { return mUserName; }
    bool validUser() const { return m_bCurrentUserValid; }
    // Exactly "Admin".
    bool isAdmin() const;
    // Logs the user on: moves the lock file from the previous user to this
    // one and stores the name as its folder spells it. NO (nothing changed)
    // when "Users" is missing, the name is refused or the folder cannot be made.
    bool setTheUser(const std::string& name);
    void logoff();
    // YES when the lock file was created now.
    bool setLockForUser(const std::string& name);
    bool isLockedUser(const std::string& name);
    void deleteLockFile(const std::string& name);

    // Passwords: ".PSWD" holds the stored form (LeafEncryption::encryptPassword)
    // and a NUL, written whole or not at all. NO for a form of more than 127 bytes.
    bool setPasswordForUser(const char* transformedPassword, const std::string& name);
    // The same into a user folder already found (a path ending in "/").
    static bool writePasswordFile(const char* transformedPassword, const std::string& folderPath);
    // buffer of 128 bytes, always NUL-terminated. NO (buffer "") without a
    // ".PSWD"; a damaged one (empty) yields a form that matches no entry.
    bool getPasswordForUser(char* buffer128, const std::string& name);
    // Whether the user has a password, and whether its file can be used:
    // Damaged for one that cannot be read, is empty or too long, has no end,
    // or holds no hash that may be computed.
    enum class PasswordState { None, Set, Damaged };
    PasswordState passwordStateForUser(const std::string& name);
    bool doesPasswordExistForUser(const std::string& name);
    void deletePasswordFile(const std::string& name);

    // Results file.
    bool doesScoreFileExist(const std::string& name);
    void deleteScoreFile(const std::string& name);

    // The result operations (logging results, base reading speed) belong
    // here too; they are defined in LeafAdminResults.cpp.

    // ---- Results of the current user (LeafAdminResults.cpp) ----
    // Names are Mac Roman, cut to the 80 bytes a result holds; the time is now.
    // NO when there is no current user or the result could not be stored.
    bool logSelfScorePercentSpeedSetNameStoryName(int32_t percent, int32_t speed, const std::string& setName,
                                                  const std::string& storyName);
    bool logForcedScorePercentSpeedSetNameStoryNameOptionSetOption(int32_t percent, int32_t speed,
                                                                   const std::string& setName,
                                                                   const std::string& storyName,
                                                                   const std::string& optionSet,
                                                                   const std::string& option);
    // Whether the result counts for the base reading speed by the
    // administrator's filter. (ScoreRec is ScoresList.h's; "struct" declares it here.)
    bool isValidScore(const struct ScoreRec& rec);
    bool testTakenSetName(const std::string& storyName, const std::string& setName);
    // A counting result of the set whose story name contains the text (case counts).
    bool isValidFromPartialSetName(const std::string& text, const std::string& setName);
    bool lastScoreValid();
    // 0 when there is none.
    int32_t getCurrentBRS();
    int32_t getCurrentBRSFromUser(const std::string& name);
    // ---- end of results ----

    // Tests start each case with no current user.
    void resetForTesting();

private:
    LeafAdmin() = default;
    // The existing folder's spelling of the user, or nullopt.
    std::optional<std::string> existingSpelling(const std::string& name);
    std::string filePathForUser(const std::string& fileName, const std::string& name);

    char m_cUserName[64] = {};
    bool m_bCurrentUserValid = false;
    QString mUserName;
};
