#include <DayvaneCore/DayvaneDeepLink.h>

#include <gtest/gtest.h>

using DayvaneDeepLinks::fromRawValue;
using DayvaneDeepLinks::fromUrl;
using DayvaneDeepLinks::rawValue;

TEST(DayvaneDeepLink, RawValuesAreExact)
{
    EXPECT_EQ(rawValue(DayvaneDeepLink::calendar), "calendar");
    EXPECT_EQ(rawValue(DayvaneDeepLink::clock), "clock");
    EXPECT_EQ(rawValue(DayvaneDeepLink::stopwatch), "stopwatch");
    for (DayvaneDeepLink link : {DayvaneDeepLink::calendar, DayvaneDeepLink::clock, DayvaneDeepLink::stopwatch}) {
        EXPECT_EQ(fromRawValue(rawValue(link)), link);
    }
    for (const char *raw : {"Clock", "CLOCK", "clock ", " clock", "", "clocks", "stop watch"}) {
        EXPECT_EQ(fromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(DayvaneDeepLink, UrlNamesItsPageByHost)
{
    const std::pair<const char *, std::optional<DayvaneDeepLink>> cases[] = {
        {"dayvane://calendar", DayvaneDeepLink::calendar},
        {"dayvane://clock", DayvaneDeepLink::clock},
        {"dayvane://stopwatch", DayvaneDeepLink::stopwatch},
        {"dayvane://Stopwatch/anything?x=1", DayvaneDeepLink::stopwatch},
        {"dayvane://CLOCK", DayvaneDeepLink::clock},
        {"dayvane://Clock", DayvaneDeepLink::clock},
        {"dayvane://user@clock:80/x", DayvaneDeepLink::clock},
        {"dayvane://user:secret@calendar", DayvaneDeepLink::calendar},
        {"dayvane://clock:", DayvaneDeepLink::clock},
        {"dayvane://clock#fragment", DayvaneDeepLink::clock},
        {"dayvane://clock?x=dayvane://calendar", DayvaneDeepLink::clock},
        {"dayvane://clock/", DayvaneDeepLink::clock},
        {"DAYVANE://clock", std::nullopt},
        {"Dayvane://clock", std::nullopt},
        {"dayvane:clock", std::nullopt},
        {"dayvane:/clock", std::nullopt},
        {"dayvane:///clock", std::nullopt},
        {"dayvane://", std::nullopt},
        {"dayvane://clock:eighty", std::nullopt},
        {"dayvane://cl%6Fck", std::nullopt},
        {"dayvane://[::1]:80", std::nullopt},
        {"dayvane://[clock", std::nullopt},
        {"dayvane://weather", std::nullopt},
        {"dayvanex://clock", std::nullopt},
        {"https://clock", std::nullopt},
        {"clock", std::nullopt},
        {" dayvane://clock", std::nullopt},
        {"", std::nullopt},
        {"://clock", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    for (const auto &[url, expected] : cases) {
        EXPECT_EQ(fromUrl(url), expected) << url;
    }
}
