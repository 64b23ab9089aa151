/*
 * Reads the page addresses from the app settings at each call, so nothing is cached here.
 */
#include "profile/DefaultSettings.h"

#include "engine/services/config/AppSettings.h"

std::string DefaultSettings::RateUsUrlA() { return kx::AppSettings::Get().GetString("url.rateUs"); }
std::string DefaultSettings::TermsUrl() { return kx::AppSettings::Get().GetString("url.terms"); }
std::string DefaultSettings::PrivacyUrl() { return kx::AppSettings::Get().GetString("url.privacy"); }
