// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fault raised inside a handler for the pupil to see. Its message is kept whole, nul characters
// included, where what() stops at the first one: the message may hold a pasted text.

#include <memory>
#include <stdexcept>
#include <string>

class Faute : public std::runtime_error {
public:
    explicit Faute(const std::string& message)
        : std::runtime_error(message)
        , texte(std::make_shared<const std::string>(message))
    {
    }

    const std::string& message() const noexcept { return *texte; }

private:
    // Shared, so that copying the fault (as throwing does) cannot throw.
    std::shared_ptr<const std::string> texte;
};
