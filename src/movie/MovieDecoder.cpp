/*
 * Holds the one shared decoder pointer, null until set and not owned.
 */
#include "movie/MovieDecoder.h"

namespace {

CMovieDecoder* s_decoder = nullptr;

}  // namespace

void SetMovieDecoder(CMovieDecoder* decoder) { s_decoder = decoder; }

CMovieDecoder* GetMovieDecoder() { return s_decoder; }
