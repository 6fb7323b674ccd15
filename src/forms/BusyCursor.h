// Shows the busy pointer for as long as it lives, also when the work throws.
#pragma once

namespace forms {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace forms
