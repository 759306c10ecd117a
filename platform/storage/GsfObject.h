// GsfObject: an owning pointer to a libgsf object, and a guard that keeps libgsf's
// complaints about damaged files off the console while we read (we report by Err).
#pragma once

#include <glib-object.h>

#include <array>
#include <memory>

struct GsfObjectUnref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};

template <class T>
using GsfObject = std::unique_ptr<T, GsfObjectUnref>;

// While it lives, the warnings and failed checks that libgsf logs are dropped.
class GsfQuietLog {
public:
    GsfQuietLog() {
        for (std::size_t i = 0; i < kDomains.size(); ++i)
            handlers_[i] = g_log_set_handler(kDomains[i], GLogLevelFlags(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR),
                                             [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    }
    ~GsfQuietLog() {
        for (std::size_t i = 0; i < kDomains.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
    }
    GsfQuietLog(const GsfQuietLog&) = delete;
    GsfQuietLog& operator=(const GsfQuietLog&) = delete;

private:
    // libgsf's own domains, and the default one that its file layer logs to.
    static constexpr std::array<const char*, 3> kDomains{"libgsf:msole", "libgsf", nullptr};
    std::array<guint, 3> handlers_{};
};
