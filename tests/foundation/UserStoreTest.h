/*
 * Resets the shared LeafAdmin before and after each test, so no logon carries over, and logs on
 * "Ann" through logOn(), which a test can call again to change the user.
 */
#pragma once
#include "platform/AtomicFile.h"
#include "foundation/users/LeafAdmin.h"
#include "TestSupport.h"

#include <filesystem>
#include <string>

// A fresh data folder with the user "Ann" logged on, for the per-user stores.
class UserStoreTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        logOn("Ann");
    }
    void TearDown() override
    {
        platform::AtomicFile::setFailureHook({});
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
    void logOn(const std::string& user)
    {
        // Does nothing if the folder exists, so logOn() can be repeated.
        std::filesystem::create_directories(data() + "Users");
        ASSERT_TRUE(LeafAdmin::instance().setTheUser(user));
        ASSERT_STREQ(LeafAdmin::instance().getCstrUserName(), user.c_str());
    }
};
