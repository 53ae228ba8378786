/*
 * Builds the input and the expected output of the message tag tests. Keywords are written in UTF-8
 * for the reader and converted to Shift-JIS before they meet the code under test. Tag wraps a
 * converted keyword in braces, Expand runs a whole text through ExpandMessageTags, and FullWidth
 * gives the digits that many number tags are expected to produce.
 */
#pragma once

#include "foundation/text/String.h"
#include "resource/MessageTags.h"

#include <iconv.h>

#include <string>

// Message texts for tag tests: keywords in Shift-JIS, full-width digits and
// the expansion of a whole text.
namespace tagtest {

// UTF-8 to Shift-JIS through the C library's CP932 converter, as the text
// table writer does.
inline std::string ToSjis(const std::string& utf8)
{
    // The target encoding comes first and the source second. Failure here, like failure of the
    // conversion below, gives an empty string, so a caller has to check for one.
    iconv_t handle = iconv_open("CP932", "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1))
        return {};
    // A copy, since iconv takes a pointer to non-const input and moves it forward as it reads.
    std::string in = utf8;
    // A character takes at most two bytes in CP932 and at least one in UTF-8, so twice the input
    // is enough. "日数" has 6 bytes in and gets 16 bytes of room.
    std::string out(in.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(handle);
    // Also reached for a character that CP932 does not have or for a broken UTF-8 sequence, so a
    // half-converted text never gets out.
    if (done == static_cast<size_t>(-1))
        return {};
    // iconv counts outLeft down as it writes. For "日数" 12 of the 16 bytes are left, which keeps 4.
    out.resize(out.size() - outLeft);
    return out;
}

struct KeywordCase
{
    // The number FindMessageTagKind is expected to answer for the text.
    int32_t kind;
    const char* utf8;
};

// Rows run from kind 0 to kind 122. Kinds 12 and 15 carry the same text, so a lookup by keyword
// cannot tell them apart and a test has to accept either.
inline const KeywordCase kKeywords[] = {
    {0, "日数"},
    {1, "所持LP"},
    {2, "アイテム名"},
    {3, "アイテム説明"},
    {4, "キャラ名"},
    {5, "クエスト名"},
    {6, "村の人口"},
    {7, "好きなもの"},
    {8, "好きなこと"},
    {9, "好きな性格"},
    {10, "性格"},
    {11, "相手名"},
    {12, "相手の好きなもの"},
    {13, "相手の好きなこと"},
    {14, "相手の好きな性格"},
    {15, "相手の好きなもの"},
    {16, "プレイヤー名"},
    {17, "プレイヤー名1"},
    {18, "プレイヤー名2"},
    {19, "プレイヤー名3"},
    {20, "プレイヤー名4"},
    {21, "入手アイテム名"},
    {22, "入手アイテム数"},
    {23, "あげたアイテム名"},
    {24, "あげたアイテム数"},
    {25, "抽選アイテム"},
    {26, "発生クエスト名"},
    {27, "受注クエスト名"},
    {28, "クリアクエスト名"},
    {29, "発生探検クエスト名"},
    {30, "受注探検クエスト名"},
    {31, "クリア探検クエスト名"},
    {32, "村クエ報酬"},
    {33, "村クエＬＰ"},
    {34, "村クエ仲間"},
    {35, "職業変更コミヤン名"},
    {36, "変更職業名"},
    {37, "会話対象コミヤン"},
    {38, "スキルアップコミヤン名"},
    {39, "Gメダル授与コミヤン名"},
    {40, "村の名前"},
    {41, "ふらっと村の名前"},
    {42, "ふらっと流行"},
    {43, "ふらっと仲良し村民"},
    {44, "ふらっと探検クリア数"},
    {45, "ホスト衣装数"},
    {46, "ふらっと衣装数"},
    {47, "ホストGコミヤン総数"},
    {48, "ふらっとGコミヤン総数"},
    {49, "ふらっと一人称"},
    {50, "ギルド移動先名"},
    {51, "広場移動先名"},
    {52, "ネコ地蔵広場移動先名"},
    {53, "温泉移動先名"},
    {54, "牧場移動先名"},
    {55, "採掘場移動先名"},
    {56, "虫捕り場移動先名"},
    {57, "長屋移動先名"},
    {58, "ブタリンパーク移動先名"},
    {59, "畑漁場移動先名"},
    {60, "新畑移動先名"},
    {61, "新漁場移動先名"},
    {62, "新牧場移動先名"},
    {63, "新採掘場移動先名"},
    {64, "新虫捕り場移動先名"},
    {65, "新キッチン移動先名"},
    {66, "仲良し状態"},
    {67, "パンフプレイヤー名"},
    {68, "ダンナ名"},
    {69, "ダンナ武器"},
    {70, "ダンナ頭"},
    {71, "ダンナ胴"},
    {72, "ダンナ腰"},
    {73, "ダンナ手"},
    {74, "ダンナ足"},
    {75, "コメント"},
    {76, "初代ダンナ"},
    {77, "クリア通算"},
    {78, "討伐数"},
    {79, "村長ランク"},
    {80, "集会所ランク"},
    {81, "ハンターランク"},
    {82, "武器回数"},
    {83, "狩友"},
    {84, "通算死亡"},
    {85, "リタイア"},
    {86, "武器強化"},
    {87, "出撃TOP5サブリ"},
    {88, "強調開始"},
    {89, "強調終了"},
    {90, "村イベント変数"},
    {91, "畑資源アイテム"},
    {92, "採掘資源アイテム"},
    {93, "虫捕り資源アイテム"},
    {94, "牧場資源アイテム"},
    {95, "漁場資源アイテム"},
    {96, "畑採取回数"},
    {97, "採掘場採取回数"},
    {98, "虫捕り採取回数"},
    {99, "牧場採取回数"},
    {100, "漁場採取回数"},
    {101, "小タル爆弾使用回数"},
    {102, "小タル拡散爆弾使用回数"},
    {103, "小タル爆弾G使用回数"},
    {104, "来村コミヤン"},
    {105, "情報屋呼び名"},
    {106, "ルミタラポイントショップ選択項目"},
    {107, "タル爆弾ショップ選択項目"},
    {108, "アイテムショップ選択項目"},
    {109, "カルチャーショップ選択項目"},
    {110, "宴ショップ選択項目"},
    {111, "施設拡張ショップ選択項目"},
    {112, "キッチン選択項目"},
    {113, "交易所選択項目"},
    {114, "交易担当コミヤン"},
    {115, "コミヤンショップ選択項目"},
    {116, "プレゼント選択項目"},
    {117, "数量指定"},
    {118, "パンフレットコミヤン名"},
    {119, "パンフレット仲好し度"},
    {120, "エラーコード"},
    {121, "モーション名"},
    {122, "表情名"},
};

// The text is returned even when the expansion fails, so a test can look at what was written up to
// that point. The flag is stored only if a pointer is given.
inline std::string Expand(const std::string& text, int32_t context = -1, bool* result = nullptr)
{
    CString1024 out;
    const bool done = ExpandMessageTags(out, text.c_str(), context);
    if (result != nullptr)
        *result = done;
    return out.Data();
}

// Takes ASCII digits only. Full-width 0 is 0x82 0x4F in Shift-JIS and the others follow in order,
// so "12" becomes 82 50 82 51.
inline std::string FullWidth(const std::string& digits)
{
    std::string out;
    for (char c : digits) {
        out += '\x82';
        out += static_cast<char>(0x4F + (c - '0'));
    }
    return out;
}

// The suffix is added unconverted and is meant for ASCII such as "@20", the number part of a tag.
inline std::string Tag(const char* utf8Keyword, const std::string& suffix = "")
{
    return "{" + ToSjis(utf8Keyword) + suffix + "}";
}

}  // namespace tagtest
