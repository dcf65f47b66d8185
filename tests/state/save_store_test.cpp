// A save kept in an installed store instead of the file: the rules save as
// always, the tree goes to the store, and the data folder stays empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Files.h"
#include "state/MemorySaveStore.h"
#include "state/SaveFile.h"
#include "StateFixture.h"

namespace {

// Uses the fixture's data folder as a witness: with a store installed, it has to stay empty.
class SaveStoreTest : public StateFixture {
 protected:
  bool FolderIsEmpty() {
    // Files are written in the background, so a stray write still under way could land just after
    // the look.
    eng::Files::WaitForWrites();
    return std::filesystem::is_empty(folder_);
  }
};

TEST_F(SaveStoreTest, EverySaveGoesToTheStoreAndNoFileIsWritten) {
  auto store = std::make_shared<MemorySaveStore>();
  Persistent::UseStore(store);
  Persistent& p = Start();
  ASSERT_TRUE(store->HasData());
  EXPECT_EQ(*store->Read(nullptr), GameData{});
  // Counted after the start, which has already put a new game into the store; the change below
  // must add exactly one write.
  const int writes = store->Writes();

  p.ChangeCoinsAmount(40, true);
  EXPECT_EQ(store->Writes(), writes + 1);
  EXPECT_EQ(store->Read(nullptr)->D_Player.D_PlayerCoins, p.Data().D_Player.D_PlayerCoins);
  EXPECT_EQ(p.ReadSavedData(), p.Data());
  EXPECT_TRUE(log_.Contains("<color=#5758b4>playerCoins: " + std::to_string(p.Data().D_Player.D_PlayerCoins) + "</color>"))
      << "a save to the store is checked as a save to the file";
  EXPECT_TRUE(FolderIsEmpty());
}

TEST_F(SaveStoreTest, ANewServiceLoadsTheStoredTreeAndAResetEmptiesIt) {
  auto store = std::make_shared<MemorySaveStore>();
  GameData played;
  played.D_Player.D_PlayerCoins = 77;
  played.D_Bounties = {{"Rat", 3, 1}};
  // Filled before the service starts, so Start finds a played tree instead of making a new one.
  store->Write(played);
  Persistent::UseStore(store);
  Persistent& p = Start();
  EXPECT_EQ(p.Data(), played);

  p.ResetPlayerData();
  EXPECT_EQ(p.Data(), GameData{});
  // After a reset the store holds a new game's tree; it is not left without data.
  EXPECT_EQ(*store->Read(nullptr), GameData{});
  EXPECT_TRUE(FolderIsEmpty());

  store->Remove();
  std::string why;
  // With the data removed the read fails and gives a reason, although the service still has its
  // tree in memory.
  EXPECT_FALSE(p.ReadSavedData(&why));
  EXPECT_FALSE(why.empty());
}

TEST_F(SaveStoreTest, WithoutAStoreTheFileIsReadBackAndResetForgetsTheStore) {
  Persistent::UseStore(std::make_shared<MemorySaveStore>());
  // Drops the store installed just above, so the service started next works with the file again.
  Persistent::ResetForTests();
  EXPECT_EQ(Persistent::Store(), nullptr);
  Persistent& p = Start();
  p.ChangeCoinsAmount(15, true);
  eng::Files::WaitForWrites();
  ASSERT_TRUE(p.ReadSavedData());
  EXPECT_EQ(*p.ReadSavedData(), p.Data());
  EXPECT_EQ(*SaveFile::Read(savePath_), p.Data());
}

}  // namespace
