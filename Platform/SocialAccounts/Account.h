#pragma once
// One account of a social network kept by the device, with the credentials
// the device signs its requests with, and the errors of this layer.

#include <string>

namespace socialaccounts
{
// The account type of the microblog accounts.
extern const char* const kAccountTypeTwitter;

struct Credential
{
    std::string consumerKey;
    std::string consumerSecret;
    std::string token;
    std::string tokenSecret;
};

struct Account
{
    std::string identifier;
    std::string accountType;
    // What the device shows for it, such as the handle.
    std::string accountDescription;
    std::string username;
    Credential credential;
};

struct Error
{
    std::string domain;
    int code = 0;
    std::string description;
};
}  // namespace socialaccounts
