// The accounts of a computer or a domain, as the account service hands them out page by page.
#pragma once

#include <functional>
#include <string_view>

#include "hostapi/nt_authentication.h"

// Calls `add` for every name `source` lists, in the service's order, with the host's busy
// indicator on. Ends at the first call that does not answer S_OK (what was added stays), after
// the page that says there is no more, at a page that repeats the one before (not added), or
// after ten thousand pages; answers the last call's result.
HRESULT ListAccounts(INTAuthentication* accounts, BSTR source,
                     const std::function<void(std::u16string_view name)>& add);
