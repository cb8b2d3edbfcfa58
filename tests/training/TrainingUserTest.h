#pragma once
#include "TestSupport.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"

// A fresh data folder with the user "Ann" logged on as at logon: her
// preferences, reading options and result filters loaded, the
// administrator's settings at their defaults.
class TrainingUserTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        FilterOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        CurrentOptions::instance().loadOptionsFile();
        FilterOptions::instance().userChanged();
    }
    void TearDown() override
    {
        FilterOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }
};
