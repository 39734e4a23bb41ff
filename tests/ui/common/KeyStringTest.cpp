/*
 * Checks a text buffer holding up to twelve one-character options with its terminator inside the
 * capacity, and a filter over two such strings. The add and remove steps run on a single buffer in
 * table order, so each expected text depends on the steps before it.
 */
#include "ui/common/KeyString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(KeyString, AddAndRemoveKeepTheBuffer) {
  char s[KeyStringCapacity + 1] = {};
  s[KeyStringCapacity] = '#';  // a guard byte past the capacity
  struct Step {
    char op;  // 'a' add, 'r' remove
    // An add answers 1 when it stores and 0 when it refuses; a removal answers the index the
    // option had, so 0 is a success there and -1 a miss.
    int n, result;
    const char* after;
  };
  // An option is stored as the byte '0' + n: 251 gives 299, which wraps to 43, '+', and 253 gives
  // 45, '-'.
  const Step steps[] = {
      {'a', 1, 1, "1"},         {'a', 1, 0, "1"},         {'a', 9, 1, "19"},
      {'a', 251, 1, "19+"},     {'a', 253, 1, "19+-"},    {'r', 9, 1, "1+-"},
      {'r', 7, -1, "1+-"},      {'a', -48, 0, "1+-"},     // the terminator is no option
      {'a', 2, 1, "1+-2"},      {'a', 3, 1, "1+-23"},     {'a', 4, 1, "1+-234"},
      {'a', 5, 1, "1+-2345"},   {'a', 6, 1, "1+-23456"},  {'a', 7, 1, "1+-234567"},
      {'a', 8, 1, "1+-2345678"}, {'a', 0, 1, "1+-23456780"}, {'a', 9, 1, "1+-234567809"},
      {'a', 10, 0, "1+-234567809"},  // twelve options: full
      {'r', 1, 0, "+-234567809"},
  };
  for (const Step& st : steps) {
    const int r = st.op == 'a' ? KeyStringAdd(s, st.n, KeyStringCapacity) : KeyStringRemove(s, st.n, KeyStringCapacity);
    EXPECT_EQ(r, st.result) << st.op << st.n;
    EXPECT_STREQ(s, st.after) << st.op << st.n;
    EXPECT_EQ(s[KeyStringCapacity], '#');
  }

  char small[3] = {'5', '\0', '\0'};
  EXPECT_EQ(KeyStringAdd(small, 6, 3), 1);
  EXPECT_EQ(KeyStringAdd(small, 7, 3), 0);  // no room for the terminator
  char unterminated[4] = {'1', '2', '3', '4'};
  EXPECT_EQ(KeyStringAdd(unterminated, 5, 4), 0);
  EXPECT_EQ(KeyStringRemove(unterminated, 2, 4), 1);
  EXPECT_STREQ(unterminated, "134");
}

TEST(KeyString, FilterKeepsUpToTwelveInOrder) {
  struct Case {
    const char* a;
    const char* b;
    char op;
    std::string want;
  };
  // '!' keeps the characters of a that are not in b, '=' those that are, and another operator
  // gives an empty text.
  const Case cases[] = {
      {"123459", "24", '!', "1359"}, {"123459", "24", '=', "24"},
      {"0123456789+-", "", '!', "0123456789+-"},  // all twelve kept
      {"0123456789+-XYZ", "", '!', "0123456789+-"},
      {"12", "12", '?', ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(KeyStringFilter(c.a, c.b, c.op)), c.want) << c.a << c.op << c.b;
}
