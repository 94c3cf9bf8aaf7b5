// the user's own header
