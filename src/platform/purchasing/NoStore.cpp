#include "platform/purchasing/NoStore.h"

#include <algorithm>

namespace platform {

void NoStore::Initialize(PurchaseListener& listener, const CatalogueConfig&) {
    waiting_.push_back(&listener);
}

void NoStore::Forget(PurchaseListener& listener) {
    std::erase(waiting_, &listener);
    std::replace(delivering_.begin(), delivering_.end(), &listener,
                 static_cast<PurchaseListener*>(nullptr));
}

void NoStore::DeliverNotices() {
    // A listener may initialise again from its notice: that answer is owed to the next round.
    delivering_.swap(waiting_);
    for (std::size_t i = 0; i < delivering_.size(); ++i)
        if (PurchaseListener* listener = delivering_[i])
            listener->OnInitializeFailed(InitFailure::PurchasingUnavailable);
    delivering_.clear();
}

}  // namespace platform
