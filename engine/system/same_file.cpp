/*
 * Compares two paths by the file identity the platform reports.
 */
#include "system/same_file.h"

#include "system/platform.h"

namespace lirovan {

bool same_file(const QString& first, const QString& second) {
    const auto first_identity = platform::identity_of(first);
    // Two unreachable paths both give nullopt, which would otherwise compare equal.
    return first_identity && first_identity == platform::identity_of(second);
}

} // namespace lirovan
