before /* never closed
