// The pool of blocks that a read's items are made in: a block given back is the next one
// taken, and under the address sanitizer a block given back cannot be touched until then.
#include "platform/mapi/detail/ViewPool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::mapi::detail::BlockPool;

// A size of its own, so that no other user of the pool shares these blocks.
constexpr std::size_t kSize = 200;

TEST(ViewPoolTest, ABlockGivenBackIsTheNextOneTaken)
{
    void* first = BlockPool<kSize>::Take();
    std::memset(first, 1, kSize);
    BlockPool<kSize>::Give(first);
    void* again = BlockPool<kSize>::Take();
    EXPECT_EQ(again, first);
    // Handed out again, the block is the taker's to write.
    std::memset(again, 2, kSize);
    BlockPool<kSize>::Give(again);
}

#if defined(__SANITIZE_ADDRESS__)
// A use of a block after it was given back is the fault the sanitizer build is there to find:
// the pool keeps the block, but the process dies at the use as at a use after free.
TEST(ViewPoolDeathTest, AUseOfABlockGivenBackDiesUnderTheSanitizer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(BlockPool<kSize>::Take());
            block[0] = 1;
            BlockPool<kSize>::Give(const_cast<char*>(block));
            block[kSize / 2] = 2;
        },
        "use-after-poison");
}
#endif

} // namespace
