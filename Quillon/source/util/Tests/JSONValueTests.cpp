#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Quillon/source/util/JSON.h"

using util::JSON;

namespace {

template <class Action>
std::string errorOf(Action action)
{
    try
    {
        action();
    }
    catch (const JSON::JSONException& e)
    {
        return e.what();
    }
    return "no exception";
}

}

TEST(UtilJSONValue, AssignmentsReplaceTheWholeValue)
{
    JSON value;
    EXPECT_TRUE(value.isNull());
    value = true;
    EXPECT_TRUE(value.getBool());
    value = 42;
    EXPECT_TRUE(value.isNumber());
    EXPECT_EQ(value.getLong(), 42);
    EXPECT_EQ(value.getDouble(), 42.0);
    value = 2.75;
    EXPECT_EQ(value.getInt(), 2);
    value = -1e30;
    EXPECT_EQ(value.getLong(), INT64_MIN);
    value = std::nan("");
    EXPECT_EQ(value.getLong(), 0);
    value = 5000000000LL;
    EXPECT_EQ(value.getInt64(), 5000000000LL);
    EXPECT_EQ(value.getInt(), 705032704);  // the low 32 bits
    value = 7u;
    EXPECT_EQ(value.getLong(), 7);
    value = "text";
    EXPECT_EQ(value.getString(), "text");
    value = std::string("string");
    EXPECT_EQ(value.getString(), "string");
    value = JSON::Array{JSON(std::string("a")), JSON()};
    EXPECT_EQ(value.getArray().size(), 2u);
    value = JSON::Members{{"k", JSON(std::string("v"))}};
    EXPECT_EQ(value.getString("k"), "v");
    EXPECT_FALSE(value.hasArray("k"));

    // A value assigned from inside itself.
    JSON tree;
    tree["child"]["leaf"] = 1;
    tree = tree["child"];
    EXPECT_EQ(tree.getInt("leaf"), 1);
    JSON copy = tree;
    copy["leaf"] = 2;
    EXPECT_EQ(tree.getInt("leaf"), 1);
}

TEST(UtilJSONValue, QueriesNeverThrow)
{
    JSON value;
    value["b"] = false;
    value["n"] = 1;
    value["s"] = "x";
    value["a"] = JSON::Array{};
    value["o"] = JSON::Members{};
    value["z"] = JSON();
    EXPECT_TRUE(value.hasKey("z"));
    EXPECT_FALSE(value.hasKey("missing"));
    EXPECT_TRUE(value.hasBool("b"));
    EXPECT_TRUE(value.hasNumber("n"));
    EXPECT_TRUE(value.hasString("s"));
    EXPECT_TRUE(value.hasArray("a"));
    EXPECT_TRUE(value.hasObject("o"));
    EXPECT_FALSE(value.hasString("n"));
    EXPECT_FALSE(JSON(std::string("str")).hasKey("s"));
    EXPECT_FALSE(JSON().hasString("s"));
}

TEST(UtilJSONValue, GetterErrors)
{
    JSON text(std::string("str"));
    EXPECT_EQ(errorOf([&] { text["k"]; }), "Expected type: Object, got: String");
    EXPECT_EQ(errorOf([&] { text.getInt(); }), "Expected type: Number, got: String");
    JSON number;
    number = 3;
    EXPECT_EQ(errorOf([&] { number.getBool(); }), "Expected type: Bool, got: Number");

    JSON object;
    object["s"] = "x";
    const JSON& constant = object;
    EXPECT_EQ(errorOf([&] { constant["missing"]; }), "Key \"missing\" not found");
    EXPECT_EQ(errorOf([&] { object.at("missing"); }), "Key \"missing\" not found");
    EXPECT_EQ(errorOf([&] { object.getInt("s"); }), "Expected type: Number, got: String");
    EXPECT_EQ(errorOf([&] { text.getString("s"); }), "Expected type: Object, got: String");
    EXPECT_THROW(object.getArray("missing"), JSON::KeyNotFound);
    EXPECT_THROW(object.getObject("s"), JSON::BadType);
    EXPECT_THROW(JSON().checkType(JSON::Type::Array), JSON::BadType);

    // A failed getter changes nothing.
    EXPECT_EQ(object.getObject().size(), 1u);
    EXPECT_STREQ(JSON::typeName(static_cast<JSON::Type>(9)), "");
}

TEST(UtilJSONValue, MemberAccessMakesObjectsOfNull)
{
    JSON value;
    value["k"];
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value.getObject().size(), 1u);
    EXPECT_TRUE(value.at("k").isNull());
}

TEST(UtilJSONValue, MapOfStrings)
{
    EXPECT_TRUE(util::toJSON({}).isNull());
    const JSON value = util::toJSON({{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(value.getString("a"), "1");
    EXPECT_EQ(value.getString("b"), "2");
}
