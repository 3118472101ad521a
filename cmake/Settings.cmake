# Values the app is configured with at build time. Each may be overridden with -D at
# configure time, and at run time by the command-line option named beside it.
set(CARWASH_ADMOB_ANDROID_BANNER "ca-app-pub-0000000000000000/0000000001" CACHE STRING "AdMob banner unit, Android (--admob-android-banner)")
set(CARWASH_ADMOB_ANDROID_INTERSTITIAL "ca-app-pub-0000000000000000/0000000002" CACHE STRING "AdMob interstitial unit, Android (--admob-android-interstitial)")
set(CARWASH_ADMOB_IOS_BANNER "ca-app-pub-0000000000000000/0000000003" CACHE STRING "AdMob banner unit, iOS (--admob-ios-banner)")
set(CARWASH_ADMOB_IOS_INTERSTITIAL "ca-app-pub-0000000000000000/0000000004" CACHE STRING "AdMob interstitial unit, iOS (--admob-ios-interstitial)")
set(CARWASH_PROMO_GAME_KEY "00000000000000000000000000000000" CACHE STRING "Promotion service game key (--promo-game-key)")
set(CARWASH_PROMO_API_URL "https://promo.studio.example/" CACHE STRING "Promotion server API address (--promo-api-url)")
set(CARWASH_PROMO_IMAGE_URL "https://promo.studio.example/" CACHE STRING "Promotion server image address (--promo-image-url)")
set(CARWASH_CHARTBOOST_APP_ID "" CACHE STRING "Interstitial network app id (--chartboost-app-id)")
set(CARWASH_CHARTBOOST_APP_SIGNATURE "" CACHE STRING "Interstitial network app signature (--chartboost-app-signature)")
set(CARWASH_PRIVACY_POLICY_URL "https://www.studio.example/privacy.mobile.html" CACHE STRING "Privacy policy page (--privacy-policy-url)")
set(CARWASH_PRIVACY_EUZONE_URL "https://www.studio.example/cookie.privacy.php" CACHE STRING "EU-zone query address (--privacy-euzone-url)")
set(CARWASH_PRIVACY_LEARN_MORE_URL "https://www.studio.example/learn-more" CACHE STRING "Consent learn-more report address (--privacy-learn-more-url)")
set(CARWASH_ADULT_CHECK "on" CACHE STRING "A grown-up's check before a store or web page opens: on or off (--adult-check)")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
add_library(carwash_settings INTERFACE)
target_include_directories(carwash_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
