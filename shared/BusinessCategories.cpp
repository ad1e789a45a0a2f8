/*
 * Holds the fixed table of business category codes and their display names, built on the first
 * call and shared by reference afterwards.
 */
#include "shared/qePubUtils.h"

using namespace Qt::StringLiterals;

const std::array<TKeyValueNode, 16>& BusinessCategories()
{
    // Not in numeric order: "11" stands before "10", so find entries by key, not by position.
    static const std::array<TKeyValueNode, 16> categories{{
        {u"1"_s, u"股票"_s},
        {u"2"_s, u"债券"_s},
        {u"3"_s, u"回购"_s},
        {u"4"_s, u"基金"_s},
        {u"5"_s, u"权证"_s},
        {u"6"_s, u"股指期货"_s},
        {u"7"_s, u"商品期货"_s},
        {u"11"_s, u"理财产品"_s},
        {u"10"_s, u"期权"_s},
        {u"14"_s, u"商品现货"_s},
        {u"15"_s, u"债券预发行"_s},
        {u"8"_s, u"外汇期货"_s},
        {u"9"_s, u"国债期货"_s},
        {u"12"_s, u"股票期权"_s},
        {u"13"_s, u"指数期权"_s},
        {u"16"_s, u"个股期权"_s},
    }};
    return categories;
}
