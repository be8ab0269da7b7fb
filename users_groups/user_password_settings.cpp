#include "users_groups/user_password_settings.h"

// The build sets both from its cache variables of the same names, so they are chosen in one place.
#if !defined(GATRIX_USER_PASSWORD_KEY) || !defined(GATRIX_BUILT_IN_ADMIN_PASSWORD)
#error "the build defines GATRIX_USER_PASSWORD_KEY and GATRIX_BUILT_IN_ADMIN_PASSWORD"
#endif

const uint32_t UserPasswordKey = GATRIX_USER_PASSWORD_KEY;
const std::u16string_view BuiltInAdministratorPassword = u"" GATRIX_BUILT_IN_ADMIN_PASSWORD;
