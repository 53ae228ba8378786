/*
 * Checks how the movie player opens, starts, advances and closes a movie, using a decoder that
 * counts the calls it gets and runs out after a set number of frames. SetMovieDecoder is given a
 * pointer to the fixture's own decoder, so TearDown takes it out before the fixture is destroyed.
 */
#include "movie/MovieDecoder.h"
#include "movie/MoviePlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A decoder whose movies last a set number of frames.
class CountingDecoder : public CMovieDecoder
{
public:
    bool Open(const char* path, int32_t, int32_t, uint8_t) override
    {
        ++opens;
        lastPath = path;
        framesLeft = frames;
        return decodable;
    }
    void Start(int32_t) override { ++starts; }
    // With 3 frames the calls leave 2, 1 and 0, so two return true and the third ends the movie.
    bool Advance() override { return --framesLeft > 0; }
    void Draw() override { ++draws; }
    void Close() override { ++closes; }

    bool decodable = true;
    int frames = 3;
    int framesLeft = 0;
    int opens = 0, starts = 0, draws = 0, closes = 0;
    std::string lastPath;
};

class MoviePlayerTest : public ::testing::Test
{
protected:
    void TearDown() override { SetMovieDecoder(nullptr); }
    CountingDecoder decoder;
};

TEST_F(MoviePlayerTest, WithoutADecoderEveryOpenFailsAndNothingPlays)
{
    CMoviePlayer player;
    EXPECT_FALSE(player.Open("disc0:/PSP_GAME/USRDIR/movie/MOV01.pmf", 5, 1, 0));
    EXPECT_FALSE(player.IsOpen());
    // With nothing open, Play, Update and Draw must still be harmless to call.
    player.Play(1);
    EXPECT_EQ(player.Update(), 0);
    player.Draw();
}

TEST_F(MoviePlayerTest, AMovieTheDecoderCannotReadLeavesNothingOpen)
{
    SetMovieDecoder(&decoder);
    decoder.decodable = false;
    CMoviePlayer player;
    EXPECT_FALSE(player.Open("x.pmf", 5, 1, 0));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.Open(nullptr, 5, 1, 0));
    // Only "x.pmf" reached the decoder; the null path was turned away before it.
    EXPECT_EQ(decoder.opens, 1);
}

TEST_F(MoviePlayerTest, PlaysToItsEndOrUntilSkippedAndClosesOnce)
{
    SetMovieDecoder(&decoder);
    {
        CMoviePlayer player;
        ASSERT_TRUE(player.Open("a.pmf", 5, 1, 0));
        EXPECT_FALSE(player.Open("b.pmf", 5, 1, 0));
        EXPECT_EQ(player.Update(), 0) << "not started yet";
        player.Play(1);
        player.Play(1);
        EXPECT_EQ(decoder.starts, 1);
        EXPECT_NE(player.Update(), 0);
        EXPECT_NE(player.Update(), 0);
        EXPECT_EQ(player.Update(), 0);
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(decoder.closes, 1);
    }
    // The movie already closed at its end, so the player's destructor must not close it again.
    EXPECT_EQ(decoder.closes, 1);

    CMoviePlayer skipped;
    ASSERT_TRUE(skipped.Open("a.pmf", 5, 1, 0));
    skipped.Play(1);
    EXPECT_NE(skipped.Update(), 0);
    skipped.RequestSkip();
    // Two frames were left, so the 0 comes from the skip, which takes effect at the next Update
    // and closes the movie there.
    EXPECT_EQ(skipped.Update(), 0);
    EXPECT_EQ(decoder.closes, 2);

    // A player destroyed mid-movie closes it.
    {
        CMoviePlayer dropped;
        ASSERT_TRUE(dropped.Open("a.pmf", 5, 1, 0));
        dropped.Play(1);
    }
    EXPECT_EQ(decoder.closes, 3);
}

}  // namespace
