#pragma once
#include <QString>
#include <string>

class LeafStringList;

// The current user and the keeper of the users' folders, password files and
// lock files. A user is a folder of the same name in "Users" of the data
// folder. Names are Mac Roman (std::string bytes); QString forms for widgets.
class LeafAdmin {
public:
    static LeafAdmin& instance();

    // Folders.
    bool createUsersDirectory();
    bool usersDirectoryExists();
    bool createDirectoryForUser(const std::string& name);
    bool createUserDirectory(const std::string& name);
    // buffer of 1024 bytes: data folder + "Users/" + name + "/" (Mac Roman).
    bool getDirectoryPathForUser(char* buffer, const std::string& name);
    // The same as a UTF-8 file-system path; empty when it cannot be formed.
    std::string userFolderPath(const std::string& name);
    bool doesUserExist(const std::string& name);
    bool doesFileExistForUser(const std::string& fileName, const std::string& name);
    void deleteFileForUser(const std::string& fileName, const std::string& name);
    void deleteTheUser(const std::string& name);

    // Current user.
    void setCstrUserName(const std::string& name);
    const char* getCstrUserName() const { return m_cUserName; }
    QString userName() const { return mUserName; }
    bool validUser() const { return m_bCurrentUserValid; }
    bool isAdmin() const;
    void setTheUser(const std::string& name);
    void logoff();
    bool setLockForUser(const std::string& name);
    bool isLockedUser(const std::string& name);
    void deleteLockFile(const std::string& name);

    // Passwords: the stored form is a one-way hash (see LeafEncryption).
    bool setPasswordForUser(const char* transformedPassword, const std::string& name);
    bool getPasswordForUser(char* buffer128, const std::string& name);
    bool doesPasswordExistForUser(const std::string& name);
    void deletePasswordFile(const std::string& name);

    // Results file.
    bool doesScoreFileExist(const std::string& name);
    void deleteScoreFile(const std::string& name);

    // Tests start each case with no current user.
    void resetForTesting();

private:
    LeafAdmin() = default;
    char m_cUserName[64] = {};
    bool m_bCurrentUserValid = false;
    QString mUserName;
};
