#include "device/hid/hidbackend.h"

#include "device/hid/hidapibackend.h"

#include <atomic>

namespace {

// A backend installed by tests; null means the hidapi backend.
std::atomic<HidBackend *> installedBackend{nullptr};

HidBackend &hidApiBackend()
{
    // Created on first use, once, whichever thread asks first.
    static HidApiBackend backend;
    return backend;
}

} // namespace

HidBackend &HidBackend::instance()
{
    if (HidBackend *installed = installedBackend.load(std::memory_order_acquire))
        return *installed;
    return hidApiBackend();
}

void HidBackend::setInstance(HidBackend *backend)
{
    installedBackend.store(backend, std::memory_order_release);
}
