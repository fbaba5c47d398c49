// When QUARN_TEST_LOCALE names a locale, every case of this executable runs
// with that locale as the C locale and as Qt's default locale.  A missing
// locale fails the run: passing without the switch would prove nothing.
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class LocaleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char *name = std::getenv("QUARN_TEST_LOCALE");
        if (!name || !*name)
            return;
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
            << "locale " << name << " is not installed (enable it in /etc/locale.gen and run locale-gen)";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Make sure the switch took: both must now write a decimal comma.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_EQ(std::string(buf), "1,5") << "the C locale did not switch";
        ASSERT_EQ(QLocale().toString(1.5), QStringLiteral("1,5")) << "Qt's default locale did not switch";
    }
};

const auto *const registered = ::testing::AddGlobalTestEnvironment(new LocaleEnvironment);

} // namespace
